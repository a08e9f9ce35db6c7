#include "Driver.h"

#include <map>
#include <mutex>

namespace db {

DriverConnection::~DriverConnection() = default;
Driver::~Driver() = default;

namespace {
std::map<QString, std::shared_ptr<Driver>> &registry()
{
    static std::map<QString, std::shared_ptr<Driver>> drivers;
    return drivers;
}
} // namespace

void registerDriver(std::shared_ptr<Driver> driver)
{
    const QString key = driver->name().toUpper();
    registry().try_emplace(key, std::move(driver));
}

std::shared_ptr<Driver> findDriver(const QString &name)
{
    const auto it = registry().find(name.toUpper());
    return it == registry().end() ? nullptr : it->second;
}

} // namespace db
