#pragma once

#include "cloud/CloudError.h"

#include <QString>

#include <exception>

// The printed form of an error thrown by a cloud call: a cloud error's own description, or the
// what() of any other error.
inline QString cloudErrorText(const std::exception &error)
{
    if (const auto *cloud = dynamic_cast<const CloudError *>(&error))
        return cloud->errorDescription();
    return QString::fromUtf8(error.what());
}
