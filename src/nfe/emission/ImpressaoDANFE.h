#pragma once

#include "nfe/entry/PoliticaFamiliaNF.h"

#include <QString>
#include <QStringList>
#include <functional>

// Printing and e-mailing the DANFE of an NF-e or the mirror of an NF not yet sent: the entry points
// (TF_NF200_Env_Imprime_NF) and the window-free half of the print and e-mail screen (TF_NF205_Env_DANFE).
namespace pellurix::nfe {

// What the print and e-mail screen holds: the opener's public fields and its controls' values.
struct TelaDANFE {
    QString sArquivoXML;
    QString wsXMLNFe;
    QString sChaveTabela;
    qint64 iChaveTabela = 0;
    QString sModoImpressao; // "ESPELHO" in mirror mode
    bool bModoNFSe = false;
    int tag = 0; // 1: the DANFC-e variant, in which the NF-e routines do nothing
    QString remetente; // C_Remetente: "<account> - <name>"
    QString enderecos; // C_Enderecos_Email
    QString assunto; // C_Assunto
    bool enviarComoLink = false; // C_Enviar
    bool layoutTradicional = false; // cb_UsarRtmDanfeTradicional
    QString sLayoutDanfe;
    // The branch whose CNPJ the consultations use (the entry form's chosen branch); 0: the NF's own.
    int filialEmitente = 0;
    // The texts and controls of the screen family that opened it.
    PoliticaFamiliaNF politica;
};

// Shows the screen modally (installed by the windows). Without it nothing is shown.
using ExibicaoTelaDANFE = std::function<void(TelaDANFE&)>;
void definirTelaDANFE(ExibicaoTelaDANFE exibir);
// The open-file dialog of an NF-e XML starting in that folder: the chosen file or empty.
QString Escolhe_XML_NFe(const QString& pasta);
// The NFS-e screen's printing and mailing, for the screen opened in NFS-e mode.
using ImpressaoNFSe = std::function<void(
    const QString& acao, const QString& destinatarios, const QString& remetente, const QString& assunto)>;
void definirImpressaoNFSe(ImpressaoNFSe imprimir);

// Imprime_NF: "OK" when the print screen was shown for the NF's XML (or a file the user chose); empty
// otherwise. A denied NF asks first.
// `politica`: the opener's screen family.
QString Imprime_NF(const QString& chaveTabela, qint64 codigoCliente, const PoliticaFamiliaNF& politica = {});
// The screen in mirror mode; always "OK".
QString Imprime_EspelhoNF(const QString& chaveTabela, qint64 codigoCliente, const PoliticaFamiliaNF& politica = {});
inline QString Imprime_EspelhoNFDFX(const QString& chaveTabela, qint64 codigoCliente)
{
    return Imprime_EspelhoNF(chaveTabela, codigoCliente);
}

class HospedeEmissaoNFe;
// The mirror's note (read back into the host's component) output as the action says: "ENVIAR" writes the PDF
// (its path in `pdf`), "IMPRIMIR" prints, "VISUALIZAR" shows it. True when done.
bool Saida_Espelho_NF(HospedeEmissaoNFe& hospede, const QString& acao, QString& pdf);

// The NF-e XML file of a key in a branch's folder ("<program>\NFe\Log20\XmlDestinatario_FilialNN\<key>-nfe.xml");
// empty for a key that is not 44 digits.
QString Arquivo_XML_NFe_Filial(int filial, const QString& chaveAcesso);

// The screen's actions ("IMPRIMIR", "VISUALIZAR", "ENVIAR"). True when the action was carried out.
bool Imprimir_EnviarDFX(TelaDANFE& tela, const QString& acao);
bool Imprimir_Enviar_EspelhoDFX(TelaDANFE& tela, const QString& acao, qint64 chaveTabela);
// The buttons of the screen around the actions.
void Botao_Imprimir(TelaDANFE& tela, const QString& acao);
void Botao_Enviar(TelaDANFE& tela);

// The addresses typed (";", ",", blanks or lines between them), each once.
QStringList Destinatarios_Email(const QString& texto);
// The folder where a link's zip and the mail's PDF go.
QString Pasta_PDF_Sistema();

} // namespace pellurix::nfe
