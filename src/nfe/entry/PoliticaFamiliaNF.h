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
    // Stored NF altered or cloned: the wizard's reason when the NF's purpose is neither resale nor consumption.
    int motivoAssistenteOutraFinalidade = 2;
    // ... and the page it opens on: false, the header (a copy of another purpose: the wizard's purpose step);
    // true, the items page, with no wizard panel.
    bool cargaNaPaginaItens = false;
    // Number voiding: the missing-fields box names every empty field (joined by ", "), not only the first.
    bool inutilizacaoNomeiaTodosOsCampos = false;
};

} // namespace pellurix::nfe
