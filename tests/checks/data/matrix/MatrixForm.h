#pragma once

#include "workbench/ChildForm.h"
