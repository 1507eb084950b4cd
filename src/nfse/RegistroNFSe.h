#pragma once

#include "shared/core/Decimal.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace pellurix::nfse {

// One line of the service document's payment plan as the screen's grid holds it.
struct LinhaPlanoNFSe {
    QString codigoPlano;
    QDate vencimento;
    Decimal valor;
};

// Who withholds the ISS: the first letter of the screen's choice. "S" (or empty) means nobody.
inline constexpr char kResponsavelSemRetencao = 'S';

// What the NFS-e screen typed, handed to the window-free driver: validation and saving read it, and the
// RPS fill reads the few fields that only the open screen has (RPS number typed, regime choices).
// Texts are as typed (the driver takes the digits where a field needs only digits); amounts are already
// exact decimals; a date the user left invalid stays an invalid QDate so validation can report it.
struct RegistroNFSe {
    // Document.
    int filial = 0;
    QString serie; // RPS series, normally the branch's NFSE_SERIE
    QDate dataRps;
    QDate dataCompetencia;
    bool alterando = false; // false: "INCLUINDO" (a new document)
    bool planosAlterados = false; // the payment plan was changed while altering
    // The service order the document bills (its key; 0: a service of its own). A stored document keeps the order
    // it was made from.
    int chaveOrigem = 0;

    // Provider (issuer).
    QString prestadorCpfCnpj;
    QString prestadorInscricaoMunicipal;
    QString prestadorCodigoMunicipio;

    // Taker.
    int codigoCliente = 0;
    QString tomadorCpfCnpj;
    QString tomadorInscricaoMunicipal;
    QString tomadorRazaoSocial;
    QString tomadorEndereco;
    QString tomadorNumero;
    QString tomadorComplemento;
    QString tomadorBairro;
    QString tomadorCodigoMunicipio;
    QString tomadorCep;
    QString tomadorUf;
    QString tomadorTelefone;
    QString tomadorEmail;

    // Service.
    QString codigoServico; // "1" is stored when empty
    QString descricao;
    QString cnae;
    QString itemListaServico; // LC 116 item, "XX.YY"
    QString codigoTributacaoMunicipio;
    QString codigoNbs;
    QString tecnico; // employee code of the technician or salon partner; may be empty
    QString informacoesComplementares;

    // Values.
    Decimal valorServicos;
    Decimal aliquotaIss; // percent
    Decimal valorIss;
    Decimal descontoCondicionado;
    Decimal descontoIncondicionado;
    Decimal deducoes;
    Decimal baseCalculo; // the screen's ISS base
    Decimal retencaoPis;
    Decimal retencaoCofins;
    Decimal retencaoInss;
    Decimal retencaoIrrf;
    Decimal retencaoCsll;
    Decimal retencaoIssqn;
    Decimal outrasRetencoes;
    Decimal totalRetencoes;
    Decimal valorLiquido;
    bool issRetido = false;
    QString responsavelRetencao; // "S" none, "T" taker, "I" intermediary; empty when nothing chosen

    std::vector<LinhaPlanoNFSe> planos;

    // Read when an RPS is filled from the stored document while the screen is open.
    QString numeroRps; // typed RPS number; empty lets the driver choose
    // The RPS the send found on the stored document (0: none). Another one there when it is numbered means another
    // workstation is sending the document: nothing is sent from this one. Unset: not checked.
    std::optional<qint64> rpsVisto;
    int regimeEspecialTributacao = 0; // index of the screen's choice, 0 "Não Informado"
    bool optanteSimplesNacional = false; // the tax-regime choice is "1 - Simples Nacional"

    Decimal totalPlanos() const;
};

} // namespace pellurix::nfse
