// Headers from outside the project that most files of a program parse, compiled once per target
// (qor_precompile_headers) instead of once per file. Only outside headers: an edit of ours never
// rebuilds them. The Qt ones are taken only where the target links that Qt module.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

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
