#pragma once
// The demo database: two companies of one group (a head office and its
// branch) and a transport company, their warehouses and materials, a year of
// stock movements, requisitions in every state and of every movement-type
// layout, purchase orders and requests, and three users to explore it with:
// ANA (requester), BRUNO (approver of most material groups) and CARLA
// (warehouse manager, who may delete and change requisitions).
#include <QDate>
#include <QString>

namespace suite {

struct DemoOptions {
    QString password = QStringLiteral("demo");  // of ANA, BRUNO and CARLA
    // The day the data counts back from: "last year" ends here. Invalid: the
    // server's date (ServerClock). The same day and seed give the same rows.
    QDate today;
};

struct DemoSummary {
    int companies = 0;
    int materials = 0;
    int requisitions = 0;
    int items = 0;
    int movements = 0;
    int purchaseRequests = 0;
};

class DemoData {
public:
    // Writes the demo into an initialised folder that holds no company yet,
    // in one transaction; then sets the three users' passwords and the
    // module's own account (installation settings).
    static DemoSummary generate(const QString& folder, const DemoOptions& options = {});
};

}  // namespace suite
