#pragma once

#include <QString>

namespace platform {

class UserInfo {
public:
    virtual ~UserInfo() = default;
    // The name under which the current user is logged on, whole; "" when the system reports none.
    virtual QString loginName() = 0;
};

UserInfo& user();
void setUser(UserInfo* info);

} // namespace platform
