#pragma once

#include "testsupport/AmbienteTeste.h"

#include <QString>

// An installation ready to issue NFC-e for branch 1 (São Paulo, Simples Nacional, homologation, series 1,
// the test certificate's CNPJ) with the sales tests' order saved.
namespace pellurix::teste {

class NFCeTeste : public BancoTeste {
protected:
    void SetUp() override;
    void config(const char* chave, const QString& conteudo, const char* filial = "1");
    int pedido = 0;
};

} // namespace pellurix::teste
