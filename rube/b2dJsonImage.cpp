/*
 * Derives an image's four corners: scale 2, aspectScale 1 and pictureAspect 1.5 give half-height
 * 1, half-width 1.5.
 */
#include "rube/b2dJsonImage.h"

void b2dJsonImage::updateCorners(float pictureAspect) {
    const float hy = 0.5f * scale;
    const float hx = hy * aspectScale * pictureAspect;
    const b2Vec2 local[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    const b2Rot rot(angle);
    for (int i = 0; i < 4; ++i) corners[i] = center + b2Mul(rot, local[i]);
}
