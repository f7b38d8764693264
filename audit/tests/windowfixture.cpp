/*
 * Test fixture that drives the audit's windows as a user would and records what they report. The
 * constructor gives three HandlerGuard members their handlers. Each database failure text is
 * pushed into `failures`. Each message request is pushed into `messages` and answered Ok. Each
 * menu that opens is counted and answered by walking the path last set with OnNextMenu. The static
 * helpers click list rows and read a column's texts. Everything returns one text for the
 * installation table.
 */
#include "windowfixture.h"

#include "listview.h"

#include <QMenu>
#include <QTest>

AuditWindowTest::AuditWindowTest()
    : failureSink_(SetFailureSink, [this](const std::string& message) { failures.push_back(message); }),
      answers_(SetMessageHandler,
               [this](const MessageRequest& request) {
                   messages.push_back(request);
                   return QMessageBox::Ok;
               }),
      menus_(SetMenuHandler, [this](QMenu& menu, const QPoint&) -> QAction* {
          ++menusOpened;
          QMenu* current = &menu;
          QAction* found = nullptr;
          // Each part of the path is looked up in the menu reached so far, so "Software
          // Status/Approved" finds "Software Status" and then "Approved" in its submenu; once a
          // part is missing, every later part yields null and the menu gets no action.
          for (const QString& step : menuPath_.split('/')) {
              found = current ? FindMenuAction(*current, step) : nullptr;
              current = found ? found->menu() : nullptr;
          }
          return found;
      })
{
}

void AuditWindowTest::Highlight(CListView& list, const std::vector<int>& rows)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        // Clicks the centre of column 1 in the given row.
        const QRect cell = list.visualRect(list.model()->index(rows[i], 1));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                          cell.center());
    }
}

std::vector<QString> AuditWindowTest::Column(const CListView& list, int column)
{
    std::vector<QString> texts;
    for (int r = 0; r < list.ItemCount(); ++r)
        texts.push_back(list.ItemText(r, column));
    return texts;
}

std::string AuditWindowTest::Everything() const
{
    // Rows are sorted by asset and title, so the text compares equal whenever the table is
    // unchanged. With no installation rows, group_concat gives NULL, and so does the whole
    // concatenation.
    return fixture.reg.scalar("SELECT (SELECT count(*) FROM Master_Software) || '#' || group_concat(Asset_ID || ':' || "
                              "Master_Software_ID || ':' || Approved || ':' || Description, '|') FROM (SELECT * FROM "
                              "Installed_Software_XRef ORDER BY Asset_ID, Master_Software_ID)");
}

std::vector<QString> AuditWindowTest::Messages() const
{
    std::vector<QString> texts;
    for (const auto& m : messages)
        texts.push_back(m.text);
    return texts;
}

void AuditWindowTest::OnNextMenu(const QString& path) { menuPath_ = path; }
