/*
 * Answers from a fixed table whether a new document of a given category starts with an expiry
 * date.
 */
#include "model/GuestDocumentDefaults.h"

namespace {
struct ExpiryDefault {
    GuestDocumentCategory category;
    bool expires;
};
// One row for each category; a new category needs its own row here to start with an expiry date.
constexpr ExpiryDefault expiryDefaults[] {
    {GuestDocumentCategory::passport, true},
    {GuestDocumentCategory::driversLicense, true},
    {GuestDocumentCategory::visa, true},
    {GuestDocumentCategory::insurance, true},
    {GuestDocumentCategory::medical, false},
    {GuestDocumentCategory::waiver, false},
    {GuestDocumentCategory::watersportsCert, true},
    {GuestDocumentCategory::other, false},
};
} // namespace

bool expiresByDefault(GuestDocumentCategory category)
{
    for (const ExpiryDefault &row : expiryDefaults) {
        if (row.category == category)
            return row.expires;
    }
    // Reached only for a category without a row, which then counts as not expiring.
    return false;
}
