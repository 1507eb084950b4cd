#pragma once

// The return files the tests write, and the receivables they settle.
#include "finance/receivables_payables/retorno/tests/ArquivoRetornoTeste.h"
#include "finance/receivables_payables/tests/ReceberTeste.h"
