#pragma once
// While a query the user composed runs longer than a moment, a small window
// says so and lets the user stop it: its button or Esc. Other windows take no
// input meanwhile, so nothing else can reach the database during the query.
namespace ui {

// Installs the window for the whole process (idempotent).
void installQueryCancel();

}  // namespace ui
