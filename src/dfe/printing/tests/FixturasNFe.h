#pragma once

#include "dfe/nfe/modelo/NFe.h"

#include <QString>

// NF-e (model 55) documents for the DANFE tests.
namespace pellurix::dfe::printing::teste {

enum class SituacaoFixtura { Autorizada, Cancelada135, Denegada302, NaoEnviada, Contingencia, Homologacao };

struct OpcoesNFe {
    SituacaoFixtura situacao = SituacaoFixtura::Autorizada;
    int numero = 1234;
    int serie = 1;
    int itens = 3;
    int duplicatas = 2;
    int volumes = 1;
    bool simplesNacional = false;
    QString infCpl = QStringLiteral("Pedido 4711;Entrega em horário comercial");
};

// A sale of a distributor to a shop in another town: the items (whole and fractional quantities, one
// discount), ICMS and IPI, duplicates, a carrier with volumes, cash payment and the protocol of its status.
void PreencheNFe(nfe::TNFe& nfe, const OpcoesNFe& opcoes = {});

// A long additional text: numbered words, so a lost or doubled word shows.
QString TextoLongo(int palavras);

} // namespace pellurix::dfe::printing::teste
