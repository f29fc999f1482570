#pragma once

#include "cloud/CloudError.h"

// A reply body that does not read as the expected JSON (not JSON at all, the wrong shape, a value
// of the wrong type), or a value that cannot be written as JSON (a NaN number). Passed on to the
// caller like the reader's or writer's own error: its errorDescription() is the reader's message.
class CloudDecodingError : public CloudError {
public:
    explicit CloudDecodingError(QString message) : CloudError(std::move(message)) { }
};
