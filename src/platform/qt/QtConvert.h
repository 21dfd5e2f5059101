// QtConvert.h: the conversions every file of the Qt platform needs between the core's values
// (UTF-8 strings, packed colours) and Qt's.
#pragma once

#include <string>

#include <QColor>
#include <QString>

#include "platform/Platform.h"

inline QString Q(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
inline std::string S(const QString& s) { return s.toUtf8().toStdString(); }
inline QColor ToQColor(Colour c) { return QColor(ColourRed(c), ColourGreen(c), ColourBlue(c)); }
inline Colour FromQColor(const QColor& c) { return Rgb(c.red(), c.green(), c.blue()); }
