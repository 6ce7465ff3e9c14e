#pragma once

#include "Common/AppConfig.h"

#include <functional>

// Changes the process-wide configuration for the life of the object; the one before comes back
// when it ends.
class ConfigChange
{
public:
    explicit ConfigChange(const std::function<void(AppConfig&)>& change)
        : m_saved(AppConfig::instance())
    {
        AppConfig changed = m_saved;
        change(changed);
        AppConfig::setInstance(changed);
    }
    ~ConfigChange() { AppConfig::setInstance(m_saved); }
    ConfigChange(const ConfigChange&) = delete;
    ConfigChange& operator=(const ConfigChange&) = delete;

private:
    AppConfig m_saved;
};
