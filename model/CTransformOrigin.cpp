/*
 * Both axes start at the centre keyword with their pixels marked unresolved.
 */
#include "model/CTransformOrigin.h"

CTransformOrigin::CTransformOrigin()
{
    x.keyword = PositionKey::Center;
    y.keyword = PositionKey::Center;
    x.length.pixel = Unresolved;
    y.length.pixel = Unresolved;
}
