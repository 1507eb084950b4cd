#pragma once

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
    // Send-or-mirror choice and DANFE screen: the dialog's caption, whether the DANFE screen offers the
    // traditional layout box, and the text over its recipients.
    QString tituloEscolhaEnvio = QStringLiteral("F_NF220_Envia_Ou_Espelho");
    bool danfeEscolheLayout = true;
    QString danfeRotuloDestinatarios
        = QStringLiteral("Opcionalmente, informe aqui o endereço de email seu ou de seu cliente para enviar os\n"
                         "arquivos XML e PDF para uma nova impressão posterior. Você tambêm pode estar \n"
                         "enviando estes arquivos para seu contador. ex: EndereçoEmail1 ; EndereçoEmail2 ; ...");
};

} // namespace pellurix::nfe
