#pragma once

#include <QString>

#include <exception>

// The printed form of an error thrown by a cloud call (SBError, TransportError,
// CloudDecodingError all give their description through what()).
inline QString cloudErrorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}
