#include "CSMS.h"

QString CSMS::MakeKey() const {
    // Built in one piece: the store sets a key for every record it loads.
    const QStringView text = QStringView(m_strText).left(20);
    QString key;
    key.reserve(m_strDay.size() + m_strMonth.size() + m_strYear.size() + m_strHour.size() +
                m_strMinute.size() + m_strSecond.size() + text.size());
    key.append(m_strDay).append(m_strMonth).append(m_strYear);
    key.append(m_strHour).append(m_strMinute).append(m_strSecond).append(text);
    return key;
}
