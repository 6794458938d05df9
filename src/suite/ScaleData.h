#pragma once
// Benchmark volume: the demo's reference data (companies, users and their
// rights, accounts, movement types, families and groups) with generated
// warehouses, materials, requisitions, a year of stock movements, quotas and
// purchases at N times the base volume. N = 1 is 100,000 requisitions with
// 400,000 items, 2,000 materials, 20 warehouses and 2,000,000 stock
// movements; every count is proportional to N (warehouses and materials have
// a floor, so each company keeps a central warehouse and each requisition
// finds four materials).
#include <QDate>
#include <QString>

namespace suite {

struct ScaleOptions {
    double factor = 1;
    QString password = QStringLiteral("demo");  // of ANA, BRUNO and CARLA
    QDate today;                                // invalid: the server's date
};

struct ScaleCounts {
    qint64 warehouses = 0;
    qint64 materials = 0;
    qint64 requisitions = 0;
    qint64 items = 0;
    qint64 movements = 0;  // rows of the stock ledger
};

class ScaleData {
public:
    static constexpr double kMinFactor = 0.001;
    static constexpr double kMaxFactor = 100;
    static bool validFactor(double factor) { return factor >= kMinFactor && factor <= kMaxFactor; }

    // The counts a factor produces.
    static ScaleCounts countsFor(double factor);
    // Writes the volume into an initialised folder that holds no company yet,
    // in one transaction, and returns what it wrote. Throws EngineError for a
    // factor outside [kMinFactor, kMaxFactor].
    static ScaleCounts generate(const QString& folder, const ScaleOptions& options);
};

}  // namespace suite
