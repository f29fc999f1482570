#include "features/auth/AuthFeature.h"

void registerAuthFeature()
{
}
