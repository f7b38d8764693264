#pragma once
// CLabelPrintJob: labels for the assets of a list, one a label, on a label sheet or a roll. Each
// label carries the organisation's name, the asset tag in large type, the description (elided to
// fit) and a QR code of the tag, so that a scanner reads the tag back.
//
//   CLabelPrintJob job;
//   job.SetConnectionText(...);
//   job.SetQuery(EquipmentListQuery(condition)); // key, tag, description first
//   job.SetSheet("L7160");
//   job.Print();

#include "gprintjob.h"
#include "labelsheets.h"
#include "resulttable.h"

#include <cstdint>
#include <string>
#include <vector>

// The organisation's name on labels: the setting "OrganisationName"; without one, the name of the
// register's first company.
extern const char kOrganisationSetting[];
std::string OrganisationNameQuery();

class CLabelPrintJob : public GPrintJob {
public:
    CLabelPrintJob();

    void SetConnectionText(const std::string& text) { connectionText_ = text; }
    // The assets: their key, tag and description are the query's first three columns.
    void SetQuery(const std::string& text) { query_ = text; }
    // The keys of the rows in the order the list shows them (see PrintedRowOrder).
    void SetRowOrder(std::vector<int32_t> keys) { rowKeys_ = std::move(keys); }
    // False, keeping the sheet, for a name no sheet has.
    bool SetSheet(const QString& name);
    const LabelSheet& Sheet() const { return sheet_; }
    const std::string& Query() const { return query_; }
    const std::vector<int32_t>& RowOrder() const { return rowKeys_; }

protected:
    // Reads the assets and the organisation's name, and takes the sheet's paper without margins.
    void BeforeDocument() override;
    void PrintBody() override;

private:
    std::string connectionText_;
    std::string query_;
    std::vector<int32_t> rowKeys_;
    LabelSheet sheet_;
    QString organisation_;
    ResultTable rows_;
    std::vector<int> order_;
};
