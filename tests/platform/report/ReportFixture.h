#pragma once
// A database folder with a table of numbered rows reached through
// "Data_Base", and a report in the shape of the listing: a page header with a
// title, a column header, a detail band over the rows and a page footer with
// the page number and the page count. Band heights are round numbers so page
// breaks can be worked out by hand:
//   sheet 1123 high, margins 38 -> bands between y 38 and 1085;
//   page header 100, column header 50, page footer 47 -> detail rows of 100
//   fit between 188 and 1038: 8 per page (9 when the first page has no header).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/PrintQString.h"
#include "platform/db/Query.h"
#include "platform/report/Band.h"
#include "platform/report/DBText.h"
#include "platform/report/Label.h"
#include "platform/report/Report.h"
#include "platform/report/SysData.h"
#include "suite/Session.h"
#include "support/TestSupport.h"

namespace reporttest {

class ReportFixture : public ::testing::Test {
protected:
    void SetUp() override {
        folder_.execRaw(
            "CREATE TABLE ORBEX_MAT.ITENS (ID NUMBER PRIMARY KEY, NOME VARCHAR2(40), VALOR NUMBER, "
            "  DATA DATE, GRUPO VARCHAR2(10));");
        session_ = db::Connection::openOwnerSession(folder_.path());
        database_.setDatabaseName(QStringLiteral("Data_Base"));
        database_.setParams({QStringLiteral("SERVER NAME=") + folder_.path()});
        database_.adoptHandle(session_.get());
    }

    // Rows 1..n named "Item i", worth i * 1000.25, in groups of `groupSize`
    // ("G1", "G2", ...).
    void addRows(int n, int groupSize = 1000) {
        std::string sql;
        for (int i = 1; i <= n; ++i)
            sql += "INSERT INTO ORBEX_MAT.ITENS VALUES (" + std::to_string(i) + ", 'Item " + std::to_string(i) +
                   "', " + std::to_string(i) + " * 1000.25, 45000, 'G" + std::to_string((i - 1) / groupSize + 1) +
                   "');";
        folder_.execRaw(sql.c_str());
    }

    void openItems(db::Query& q) {
        q.setSql({QStringLiteral("SELECT ID, NOME, VALOR, DATA, GRUPO FROM ORBEX_MAT.ITENS ORDER BY ID")});
        q.open();
    }

    // The listing's frame and bands over `data`.
    void buildListing(report::Report& r, db::Query* data) {
        using report::BandKind;
        r.setDataSet(data);
        r.setPrintTime(QDateTime(QDate(2024, 5, 17), QTime(14, 30, 5)));
        report::Band* header = r.addBand(BandKind::PageHeader, QStringLiteral("QRBand2"));
        header->setHeight(100);
        report::Label* title = header->addLabel(QStringLiteral("QRLabel1"), QStringLiteral("Título do Relatório"),
                                                318, 8, 400, 24);
        title->setAlignment(Qt::AlignRight);
        r.addBand(BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"))->setHeight(50);
        report::Band* detail = r.addBand(BandKind::Detail, QStringLiteral("DetailBand1"));
        detail->setHeight(100);
        detail->addDBText(QStringLiteral("T_ID"), QStringLiteral("ID"), 1, 1, 60, 16);
        report::Band* footer = r.addBand(BandKind::PageFooter, QStringLiteral("QRBand4"));
        footer->setHeight(47);
        footer->setFrameTop(true);
        footer->addLabel(QStringLiteral("QRLabel5"), QStringLiteral("Emissão:"), 300, 4, 60, 16);
        footer->addSysData(QStringLiteral("QRSysData1"), report::SysData::Data::DateTime, 360, 4, 140, 16);
        footer->addLabel(QStringLiteral("QRLabel6"), QStringLiteral("Página:"), 560, 4, 60, 16);
        auto* page = footer->addSysData(QStringLiteral("QRSysData2"), report::SysData::Data::PageNumber, 620, 4, 40, 16);
        page->setAlignment(Qt::AlignRight);
        auto* count = footer->addSysData(QStringLiteral("PageCount"), report::SysData::Data::PageCount, 660, 4, 50, 16);
        count->setPrefix(QStringLiteral("de "));
    }

    testsupport::TempSuiteFolder folder_;
    std::unique_ptr<suite::Session> session_;
    db::Database database_;
};

}  // namespace reporttest
