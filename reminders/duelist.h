#pragma once
// The assets whose safety test is overdue or falls due soon, and the certificates that expire
// in the same time, read with the very conditions of the main window's due lists ("Due &Test" and
// "Cert Ex&p"), for the reminders: a text, a CSV list, a calendar and a mail.

#include <string>
#include <vector>

class CADO;

enum class DueKind { Test, Certificate };

struct DueItem {
    DueKind kind = DueKind::Test;
    bool overdue = false;
    int key = 0;      // Asset_ID of a test, Certificate_ID of a certificate
    int assetKey = 0; // the asset either belongs to
    std::string tag, description, department, holder, supplier;
    std::string certificate; // a certificate's number and description; empty for a test
    double lastTest = 0;     // a day count: the last test, or the certificate's date
    int period = 0;          // days
    double due = 0;          // a day count
};

// The query of one kind's items: overdue ones, or those due from this time tomorrow to this time
// in `days` days; by due date, then tag. `now` is a day count.
std::string DueItemsQuery(DueKind kind, bool overdue, double now, int days);

// Every overdue item first, then those due within `days`, each part by due date. Returns the
// number of items, or -1 when a query failed (the connection has reported it).
int ReadDueItems(CADO& connection, double now, int days, std::vector<DueItem>& items);
