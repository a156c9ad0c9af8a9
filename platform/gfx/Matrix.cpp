/*
 * Keeps an affine transform as a cairo_matrix_t of doubles. Each operation builds its step as a
 * matrix of its own, and Combine multiplies it into the current one on the side the order names.
 */
#include "platform/gfx/Matrix.h"

#include <cmath>

namespace gfx {

Matrix::Matrix()
{
    cairo_matrix_init_identity(&m_);
}

Matrix::Matrix(float m11, float m12, float m21, float m22, float dx, float dy)
{
    cairo_matrix_init(&m_, m11, m12, m21, m22, dx, dy);
}

Matrix Matrix::FromCairo(const cairo_matrix_t& m)
{
    Matrix result;
    result.m_ = m;
    return result;
}

void Matrix::Reset()
{
    cairo_matrix_init_identity(&m_);
}

void Matrix::Combine(const cairo_matrix_t& op, MatrixOrder order)
{
    // cairo_matrix_multiply(r, a, b) applies a to points first.
    cairo_matrix_t result;
    // After Translate(10, 0), a Scale(2, 2) takes x = 1 to 12 when prepended and to 22 when
    // appended.
    if (order == MatrixOrder::Prepend)
        cairo_matrix_multiply(&result, &op, &m_);
    else
        cairo_matrix_multiply(&result, &m_, &op);
    m_ = result;
}

void Matrix::Translate(float dx, float dy, MatrixOrder order)
{
    cairo_matrix_t op;
    cairo_matrix_init_translate(&op, dx, dy);
    Combine(op, order);
}

void Matrix::Scale(float sx, float sy, MatrixOrder order)
{
    cairo_matrix_t op;
    cairo_matrix_init_scale(&op, sx, sy);
    Combine(op, order);
}

void Matrix::Rotate(float degrees, MatrixOrder order)
{
    cairo_matrix_t op;
    cairo_matrix_init_rotate(&op, double(degrees) * M_PI / 180.0);
    Combine(op, order);
}

void Matrix::Shear(float shearX, float shearY, MatrixOrder order)
{
    cairo_matrix_t op;
    // Cairo takes yx before xy, so shearY comes first: Shear(2, 0) moves (1, 3) to (7, 3).
    cairo_matrix_init(&op, 1, shearY, shearX, 1, 0, 0);
    Combine(op, order);
}

void Matrix::Multiply(const Matrix& other, MatrixOrder order)
{
    Combine(other.m_, order);
}

PointF Matrix::TransformPoint(PointF p) const
{
    double x = p.x;
    double y = p.y;
    cairo_matrix_transform_point(&m_, &x, &y);
    return {float(x), float(y)};
}

bool Matrix::IsIdentity() const
{
    // Compared exactly, so a rotation by 360 degrees does not count: its sine is not quite 0 in
    // doubles.
    return m_.xx == 1 && m_.yx == 0 && m_.xy == 0 && m_.yy == 1 && m_.x0 == 0 && m_.y0 == 0;
}

}
