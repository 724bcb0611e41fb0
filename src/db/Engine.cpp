#include "db/Engine.h"

using namespace Qt::Literals::StringLiterals;

namespace db {

EngineError::EngineError(int number, QString description)
    : m_number(number), m_description(std::move(description)),
      m_what(QString(QString::number(number) + u": "_s + m_description).toStdString()) {}

OverflowError::OverflowError(const QString& what)
    : EngineError(errc::Overflow, u"Overflow (%1)"_s.arg(what)) {}

namespace {
std::chrono::milliseconds& timeoutSetting() {
    static std::chrono::milliseconds limit = std::chrono::seconds(kStatementTimeoutSeconds);
    return limit;
}
} // namespace

void setStatementTimeout(std::chrono::milliseconds limit) {
    timeoutSetting() = limit;
}

std::chrono::milliseconds statementTimeout() {
    return timeoutSetting();
}

QString SqlText(const QString& value) {
    QString quoted = value;
    quoted.replace(u'"', u"\"\""_s);
    return u'"' + quoted + u'"';
}

QString AsText(const QVariant& value) {
    if (value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? u"True"_s : u"False"_s;
    return value.toString();
}

} // namespace db
