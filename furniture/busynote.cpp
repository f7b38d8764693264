/*
 * Builds a modeless note with a label, an endless progress bar and a Cancel button beneath it.
 * Cancel is wired to reject, so the owner hears `rejected` and stops its work.
 */
#include "busynote.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

CBusyNote::CBusyNote(QWidget* parent, const QString& caption, const QString& text) : CDialog(parent)
{
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* label = new QLabel(text, this);
    NameControl(label, ctl::busy::Text);
    // Busy without a measure: how long the other side takes is not known.
    auto* bar = new QProgressBar(this);
    // A range of 0 to 0 makes the bar run its busy animation instead of showing a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    auto* cancel = new QPushButton("Cancel", this);
    NameControl(cancel, ctl::busy::Cancel);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(bar, 1);
    row->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(row);
}
