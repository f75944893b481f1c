#include "analysis/CalcForm.h"
#include "matrix/MatrixForm.h"
