#pragma once

#include "shared/texto/Utf8.h"

#include <QString>

// What differs between the two NF-e screens that share these cores (the current one and the previous one
// kept for its users). The defaults are the current screen's; the previous screen's services give theirs.
namespace pellurix::nfe {

struct PoliticaFamiliaNF {
    // Nr_NF_Atual: this prefix and the NF number.
    QString legendaNumeroNF = QStringLiteral("Nr. NF = ");
    // The send log's line after a step answered "OK"; %1 is the step's name.
    QString logPassoConcluido = QStringLiteral("CONCLUIU %1");
    // The number change below the last NF: false asks to go on (and, far below, for the technician to move
    // the sequence); true asks whether the sequence follows the new number, and a number above the last
    // one always moves the sequence to it.
    bool numeroMenorPerguntaSequencia = false;
    // Sending answers: the clock box of rejection 703 with no time zone set and with "-02:00" (status and
    // motive follow), the blocked-recipient box of 305 before and after the register's address, and the
    // opening of the rejection box.
    QString aviso703SemFuso = t("Seu sistema está configurado [AUTOMÁTICO] para horário de verão,|Porém o "
                                "relógio do seu computador provavelmente não está ajustado.|Favor ajustar "
                                "e tentar novamente.||Mensagem Original:|");
    QString aviso703Verao = t("Seu sistema está configurado para funcionar em horário de verão,|Porém o "
                              "relógio do seu computador provavelmente não está ajustado.|Favor ajustar e "
                              "tentar novamente.||Mensagem Original:");
    QString aviso305 = t("Rejeição 305: NFe foi rejeitada devido ao bloqueio do Destinatário na UF de "
                         "Destino.||Consta na SEFAZ que este Destinatário está bloqueado.|Verifique no "
                         "Cadastro Centralizado de Destinatários,  no link abaixo, a situação do "
                         "Destinatário na UF de Destino.||");
    QString aviso305Obs = t("||Obs:Verifique se este CNPJ tem mais de uma Inscrição Estadual e se foi "
                            "informado a IE correta que não está bloqueada.");
    QString avisoRejeicao = t("NFe foi rejeitada, verifique o problema e envie novamente ao SEFAZ.|");
    // Item services, recipient, closing and page checks
    // Pages in the order items → recipient → closing: the items are checked on leaving the items (without
    // the checks that need the recipient's state) and again, whole, before the recipient's check, which then
    // shows the closing. Otherwise recipient → items → closing.
    bool itensAntesDoDestinatario = false;
    // Saving an item with CST 020/030/040/041/050/070 asks to go on when its product has no tax-benefit
    // code (otherwise the CST's register says whether a typed code must have 8 characters).
    bool perguntaBeneficioFiscalDoProduto = false;
    // Send-or-mirror choice and DANFE screen: the dialog's caption, whether the DANFE screen offers the
    // traditional layout box, and the text over its recipients.
    QString tituloEscolhaEnvio = QStringLiteral("F_NF220_Envia_Ou_Espelho");
    bool danfeEscolheLayout = true;
    QString danfeRotuloDestinatarios
        = QStringLiteral("Opcionalmente, informe aqui o endereço de email seu ou de seu cliente para enviar os\n"
                         "arquivos XML e PDF para uma nova impressão posterior. Você tambêm pode estar \n"
                         "enviando estes arquivos para seu contador. ex: EndereçoEmail1 ; EndereçoEmail2 ; ...");
    // Items, tax rules and header (the previous screen's own values):
    // The CSOSN list check runs whatever the configured CRT (the current screen checks it only under CRT 1).
    bool csosnSemPortaoCRT = false;
    // Natures always from the old table NAT_OPERACAO: only 001 and 002 protected, the housing cheques asked
    // on 001, a nature in use refused (naming the NF) instead of asked about.
    bool naturezasTabelaAntiga = false;
    // The ICMS rate switch frees the rates for any item and CFOP (the current one needs a product and a
    // CFOP and refuses a Simples Nacional sale).
    bool aliquotaAbertaSemRecusa = false;
    // The closing's IPI takes each item's IPI unrounded unless NFE_ARRED_TRUNC_IPI truncates it.
    bool ipiTotalSemArredondar = false;
    // A Simples Nacional NF with the rates not freed leaves the items: any ICMS rate off CSOSN 900 becomes 0.
    bool zeraAliquotaICMSCRT1 = false;
    // An FCP rate typed above 100 becomes 100 (the current screen: 0).
    bool fcpAcimaDeCemLimita = false;
    // Stored NF altered or cloned: the wizard's reason when the NF's purpose is neither resale nor consumption.
    int motivoAssistenteOutraFinalidade = 2;
    // ... and the page it opens on: false, the header (a copy of another purpose: the wizard's purpose step);
    // true, the items page, with no wizard panel.
    bool cargaNaPaginaItens = false;
    // Number voiding: the missing-fields box names every empty field (joined by ", "), not only the first.
    bool inutilizacaoNomeiaTodosOsCampos = false;
    // Order picked from inside the form ("Recup. Ped."): asks before loading and tells of a missing or unknown
    // UF and of the assumed PIS/COFINS, as the orders marked in the consultation do.
    bool pedidoEscolhidoConfirmaEAvisa = false;
    // ... and copies it as the registers give it: the base reduction always, the IPI rate by the branch's
    // IPI-on-sale setting, no Simples Nacional zeroing, the registration as typed; no IE indicator and no
    // purpose-of-goods question (the current screen sets both for its wizard).
    bool pedidoEscolhidoComoCadastro = false;
    // Correction letter's notice: the length of its two rules of hyphens, and a blank line closing it.
    int tracosAvisoCCe = 120;
    bool avisoCCeTerminaEmBranco = false;
};

} // namespace pellurix::nfe
