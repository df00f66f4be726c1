#include "CSMS.h"

QString CSMS::MakeKey() const {
    return m_strDay + m_strMonth + m_strYear + m_strHour + m_strMinute + m_strSecond +
           m_strText.left(20);
}
