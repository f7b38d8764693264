#pragma once
// The small picture buttons of the caption-less windows (close, minimise).

#include "controlid.h"

#include <QIcon>
#include <QToolButton>

QToolButton* MakePictureButton(QWidget* parent, ControlId id, const QIcon& icon, const QString& toolTip);
