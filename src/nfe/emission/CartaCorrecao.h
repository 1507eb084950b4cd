#pragma once

#include "nfe/entry/PoliticaFamiliaNF.h"

#include <QString>
#include <QStringList>
#include <functional>

// The correction letter (CC-e, event 110110) of an authorised NF-e: the letter form TF_NF999_CCe_Envia as
// a record the screen binds to, and its actions. The letter's XML and PDF in the branch's NF-e folder are
// its only record.
namespace pellurix::nfe {

struct CartaCorrecao {
    QString chave; // C_ChaveNF
    QString numero; // C_Nr_NFe
    QString email; // C_Email_Destinatario
    QStringList ufs; // CB_UF_Orgao's rows
    int indiceUF = -1;
    QString lote, sequencia, data, hora;
    int ambiente = -1; // 0 production, 1 homologation
    QString correcao; // M_Correcao
    QString xmlOriginal, retornoEnvio, xmlDestinatario;
    // Kept between letters of one run.
    QString sRetornoCCe, sMotivoCCe;
};

inline const QString kExemploCCe = QStringLiteral("Exemplo: No campo CFOP do primeiro item, leia-se 5,102");

// The 28 rows of the state table: name padded to 20, "|", UF, "|", IBGE code, "|", order padded to 2, "s".
QStringList Linhas_Estados_UF();

void Limpa_Campos(CartaCorrecao& carta);
// "Nova CC-e" (also when the form shows): cleared, the example line, the branch's state, lot "0",
// sequence "1", the configured environment.
void Nova_CCe(CartaCorrecao& carta);
// Date and time of the event set to now.
void Data_Hora_Agora(CartaCorrecao& carta);

// The picker of the NF-e XML: key (only as 44 digits) and number from the chosen file.
void Busca_Chave_NFe_PastaLog(CartaCorrecao& carta);
// "Enviar CC-e": checks in order, questions, the event; on 135 the letter's XML is loaded, its PDF opened and a
// new letter started. True when the letter was registered.
bool Envia_CCe(CartaCorrecao& carta);
// The reason inside infEvento of the reply; empty without it.
QString Obter_xMotivo_NFe(const QString& resposta);
// "Consultar": an earlier letter's PDF opened; the fields cleared whatever was chosen.
void Consulta_CCe_Anteriores(CartaCorrecao& carta);
// "Enviar E-Mail": a letter's XML and its PDF to the address field. True when sent.
bool Envia_XML_Destinatario(CartaCorrecao& carta);

// The letter's notice (its screen, registered by the windows), shown modally with the screen family's
// layout of it; false when none is registered. The caller has checked the right NFE_CCE.
using AberturaAvisoCCe = std::function<void(const PoliticaFamiliaNF& politica)>;
void definirAvisoCartaCorrecao(AberturaAvisoCCe abrir);
bool Abre_Aviso_CCe(const PoliticaFamiliaNF& politica = {});

} // namespace pellurix::nfe
