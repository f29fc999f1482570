#pragma once

#include "app/ui/Badge.h"

// The number of a task's photos in a small accent-coloured capsule beside the "Photos" title.
class PhotoCountBadge : public ui::Badge {
    Q_OBJECT
public:
    explicit PhotoCountBadge(int count, QWidget *parent = nullptr);

    int count() const { return m_count; }
    void setCount(int count);

private:
    int m_count = 0;
};
