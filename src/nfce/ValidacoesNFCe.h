#pragma once

#include "dfe/nfe/modelo/NFe.h"
#include "shared/core/Decimal.h"

#include <QList>
#include <QString>
#include <optional>

// The checks of an NFC-e before and while it is filled: each passes, asks a yes/no question whose "Sim"
// lets the emission go on (sometimes after clearing doubtful data), or stops it after telling what is wrong.
// True means go on.
namespace pellurix {

using dfe::nfe::TDest;
using dfe::nfe::TEmit;
using dfe::nfe::TEndereco;

// Before the clone: a client of another state than the order's branch is confirmed.
bool Valida_Dados_Iniciais(int chavePedido);

// A partly filled consumer address needs the consumer's name and CPF/CNPJ, or goes away.
bool Valida_Identificacao_Consumidor(const QString& cpf, TDest& dest, const QString& nome);
// An address is complete (street, number, district, city, state, municipality) or goes away.
bool Valida_Endereco_Consumidor(const QString& cpf, TDest& dest, const QString& nome);
// The municipality must belong to the state, or the address goes away.
bool Valida_Municipio_UF(TDest& dest);
// Without a CPF the consumer's name is not printed: confirmed unless the name is "CONSUMIDOR".
bool Confirma_Nome_Sem_CPF(const QString& nomeCliente, const QString& cpf);
bool Valida_Dados_Emitente(const TEmit& emitente);
// Freight needs the client's full data: only a warning, the emission goes on.
bool Valida_Frete_Consumidor(const Decimal& frete, const QString& cpf, const TDest& dest, const QString& nome);

struct ItemValidadoNFCe {
    QString codigoProduto;
    QString codigoBarra;
    QString ncm;
    // The product's ENVIAR_COD_BAR_SEFAZ when already read; looked up by code otherwise.
    std::optional<QString> enviarCodigoBarras = std::nullopt;
};
bool Valida_Codigos_Barras(const QList<ItemValidadoNFCe>& itens);
bool Valida_NCM_Itens(const QList<ItemValidadoNFCe>& itens);

// What the checks count as a valid barcode: empty, or 8, 12, 13 or 14 digits (check digit not verified).
bool EanValidoNFCe(const QString& codigo);

} // namespace pellurix
