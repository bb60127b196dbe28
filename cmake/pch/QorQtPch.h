// The Qt headers of the widget code besides, for targets whose files use Qt anyway: Qt's keyword
// macros (slots, emit) would break a file that names its own variables so.
#pragma once

#include "QorPch.h"

#ifdef QT_CORE_LIB
#include <QString>
#include <QTimer>
#endif
#ifdef QT_WIDGETS_LIB
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#endif
