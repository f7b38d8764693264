#pragma once
// The small picture buttons of the caption-less windows (close, minimise).

#include <QIcon>
#include <QToolButton>

QToolButton* MakePictureButton(QWidget* parent, int id, const QIcon& icon, const QString& toolTip);
