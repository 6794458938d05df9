/*
 * Builds the demo database in two stages. The rows go in first, through one owner session and one
 * transaction, with quotas derived from the same activity as the requisitions and ledger. Once
 * that is committed and the session released, the sequences are moved past the numbers used and
 * the user accounts get their passwords, each working from the folder path.
 */
#include "suite/DemoData.h"

#include "suite/DemoDataCatalog.h"
#include "suite/ServerClock.h"
#include "suite/Session.h"

namespace suite {

DemoSummary DemoData::generate(const QString& folder, const DemoOptions& options) {
    using namespace demo;
    const Calendar cal(options.today.isValid() ? options.today : ServerClock::now().date());
    // Everything is computed before the database is touched; the load is then
    // one transaction, so a failure leaves the folder as it was.
    const DemoActivity activity = buildDemoActivity(cal);

    auto session = Session::openAsOwner(folder, QStringLiteral("CARLA"));
    sqlite3* db = session->db();
    DemoSummary summary;
    PurchaseCounts purchases;
    // Stays outside the try block because beginLoad rolls back its own transaction when the folder
    // already holds companies.
    beginLoad(*session);
    try {
        writeReference(db, cal);
        writeDemoMaterials(db, cal);
        writeQuotas(db, cal, activity);
        {
            ActivityWriter w(db);
            for (const RequisitionRow& r : activity.requisitions) {
                w.requisition(r);
                summary.items += static_cast<int>(r.itens.size());
            }
            for (const MovementRow& m : activity.ledger) w.movement(m);
        }
        purchases = writePurchases(db, cal);
        // The commit is inside the try block, so a failed one also reaches abandonLoad, which
        // rolls back only if a transaction is still open.
        finishLoad(db);
    } catch (...) {
        abandonLoad(db);
        throw;
    }
    session.reset();

    // The count doubles as the last number used. advanceSequence keeps the larger value, so a
    // sequence already at 500 stays there when 300 is passed.
    const double last = static_cast<double>(activity.requisitions.size());
    advanceSequence(folder, "ORBEX_MAT.SQ_ID_REQUISICAO", last);
    advanceSequence(folder, "ORBEX_MAT.SQ_NUMERO_REQUISICAO", last);
    advanceSequence(folder, "ORBEX_MAT.SQ_SOLICITACAO_COMPRA", purchases.requests);
    advanceSequence(folder, "ORBEX_MAT.SQ_ID_SOLICITACAO_COMPRA", purchases.requests);
    advanceSequence(folder, "ORBEX_MAT.SQ_SOLICITACAO_COMPRA_ANEXOS", purchases.attachments);
    writeUsers(folder, options.password);

    summary.companies = 3;
    summary.materials = static_cast<int>(demoMaterials().size());
    summary.requisitions = static_cast<int>(activity.requisitions.size());
    summary.movements = static_cast<int>(activity.ledger.size());
    summary.purchaseRequests = purchases.requests;
    return summary;
}

}  // namespace suite
