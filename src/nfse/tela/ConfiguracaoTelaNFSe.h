#pragma once

#include "nfse/tela/TotaisNFSe.h"

#include <QString>
#include <array>

// The settings of the logged branch that the NFS-e screen reads, read afresh each time (a change saved on
// another workstation counts at the next recalculation).
namespace pellurix::nfse {

// The key of the firm whose company CNPJ skips the RPS divergence warning (empty: every firm is warned).
inline const QString kChaveCnpjSemAvisoSequenciaRps = QStringLiteral("NFSE_CNPJ_SEM_AVISO_SEQUENCIA_RPS");

struct ConfiguracaoTelaNFSe {
    QString regime; // NFSE_REGIME, index of cbRegime
    QString serie; // NFSE_SERIE
    QString ambiente; // NFSE_AMBIENTE: "0" production, "1" homologation
    QString timeOut; // NFSE_TIMEOUT, "30" when blank
    int crt = 1; // Nota_Fiscal_Eletronica_CRT
    bool zerarAliquotaISS = false;
    bool zerarValorISS = false;
    Decimal aliquotaPadrao;
    bool aliquotaInvalida = false; // NFSE_ALIQ is no number (read as 0)
    std::array<Decimal, kQuantidadeRetencoes> percentuais {};
    bool profissionalObrigatorio = false; // NFSE_VEND_OBRIGATORIO
    bool salaoBeleza = false; // PEDIDO-RAMO_SALAO_BELEZA
    QString codigoTributacaoMunicipal; // NFSE_COD_TRIB_MUN
    QString nbs; // NFSE_NBS
    QString cnae; // OS-CNAE
    QString ramoServico; // OS-RAMO_SERVICO (LC item)

    bool homologacao() const { return ambiente == QLatin1String("1"); }
    // The ISS rate a recalculation gives while ISS is not withheld.
    Decimal aliquotaEfetiva() const { return zerarAliquotaISS ? Decimal() : aliquotaPadrao; }
};

ConfiguracaoTelaNFSe Le_Configuracao_Tela_NFSe();

inline const QString kMsgAliquotaPadraoInvalida
    = QStringLiteral("Erro ao recuperar Alíquota Padrão das Configurações.|Verifique a alíquota configurada.");

} // namespace pellurix::nfse
