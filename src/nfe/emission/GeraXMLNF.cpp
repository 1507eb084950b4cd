/*
 * Produces the XML of the note held by the host's component and shows it in the memo of the
 * generation step. When bandeiras.ini exists, a card group is first added to an XML that has none.
 * The mirror road, Gera_Espelho_NF, fills the note, has the XML also written to a temporary file
 * and loads that file back, so the component ends up holding the note as read from XML. The file
 * is named after the note's cNF, so the component needs a note whenever the name is asked for.
 */
#include "nfe/emission/GeraXMLNF.h"

#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "nfe/emission/AlimentaDataSet.h"
#include "nfe/emission/HospedeEmissaoNFe.h"
#include "platform/Caminhos.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/logs/ArquivosTexto.h"
#include "shared/mensagens/ErroParaSuporte.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"
#include "shared/texto/Utf8.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pellurix::nfe {
QString Arquivo_Bandeiras()
{
    return plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("bandeiras.ini"));
}

QString Arquivo_Espelho_NF(const HospedeEmissaoNFe& hospede)
{
    const dfe::nfe::TDfxNFe& c = *hospede.componente;
    QString pasta = c.Configuracoes().Arquivos().PathNFe;
    // A separator is added only when the configured folder lacks one; an empty folder stays empty
    // and gives a relative path.
    if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/')) && !pasta.endsWith(QLatin1Char('\\')))
        pasta += QLatin1Char('/');
    return pasta + QStringLiteral("Espelho_Temp_") + QString::number(c.NotasFiscais()[0].NFe.Ide.cNF)
        + QStringLiteral(".xml");
}

QString Gera_XML_NF(HospedeEmissaoNFe& hospede, bool espelho)
{
    QuadroEtapaNFe& quadro = hospede.quadro(EtapaNFe::GeraXML);
    // Cleared first so that a failed run does not leave the XML of an earlier one on show.
    quadro.memo.clear();
    // The XML exists once the filling generated it: one turn more cannot make it, so a second empty turn ends.
    for (int volta = 0; volta < 2; ++volta) {
        if (hospede.cancelado())
            return t("Cancelado pelo usuário, a geração do XML para ser assinado");
        try {
            hospede.andamento(QStringLiteral("- Gerando XML para ser assinado"), QStringLiteral("21102015201942"));
            hospede.andamento(QStringLiteral("- Tempo de 1 Segundo(s)..."), QStringLiteral("21102015201954"));
            if (!hospede.componente || hospede.componente->NotasFiscais().Count() == 0)
                return {};
            dfe::nfe::NotaFiscal& nota = hospede.componente->NotasFiscais()[0];
            // The test for an existing group keeps a second turn from inserting it twice.
            if (!nota.XMLOriginal.contains(QStringLiteral("<card>")) && QFileInfo::exists(Arquivo_Bandeiras())) {
                const QString cnpj = Somente_Digitos(Le_Config_Filial(
                    QStringLiteral("TXT"), QStringLiteral("EMPRESA-CGC"), QString::number(hospede.filialNF)));
                QString xml = nota.XMLOriginal;
                // Only the first payment detail gets the group; an XML without the closing tag is
                // left unchanged.
                const int fim = xml.indexOf(QStringLiteral("</detPag>"));
                if (fim >= 0) {
                    // Inserting at the position of the closing tag makes the group the last
                    // element inside detPag.
                    xml.insert(fim,
                        QStringLiteral("<card><tpIntegra>2</tpIntegra><CNPJ>") + cnpj
                            + QStringLiteral("</CNPJ><tBand>99</tBand></card>"));
                    // Loading the edited text and generating again keeps the note's data and its
                    // XMLOriginal in step; the memo then takes the regenerated text.
                    nota.LerXML(xml);
                    nota.GerarXML();
                }
            }
            quadro.memo = nota.XMLOriginal;
            if (espelho) {
                const QString arquivo = Arquivo_Espelho_NF(hospede);
                QDir().mkpath(QFileInfo(arquivo).absolutePath());
                QFile f(arquivo);
                if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    f.write(quadro.memo.toUtf8());
            }
            if (!quadro.memo.isEmpty()) {
                hospede.concluir(EtapaNFe::GeraXML);
                return kPassoOK;
            }
        } catch (const std::exception& e) {
            const QString mensagem = QString::fromUtf8(e.what());
            // An access violation uses up one turn and is tried once more; on the second turn the
            // loop ends with an empty result and no message.
            if (E_Access_Violation(mensagem))
                continue;
            hospede.andamento(t("- Erro de exceção Gerando XML para ser assinado"), QStringLiteral("12112015194458"));
            hospede.andamento(mensagem);
            ExibeErroSuporte(mensagem, QStringLiteral("MSG-11112015164240"), QStringLiteral("Gera_XML_NF"),
                QStringLiteral("ERRO GERANDO XML PARA ASSINATURA"), 3);
            return {};
        }
    }
    return {};
}

bool Carrega_Espelho_NF(HospedeEmissaoNFe& hospede)
{
    if (!hospede.componente || hospede.componente->NotasFiscais().Count() == 0)
        return false;
    // The name must be taken before Clear, since it is built from the cNF of the note that Clear
    // removes.
    const QString arquivo = Arquivo_Espelho_NF(hospede);
    dfe::nfe::TNotasFiscais& notas = hospede.componente->NotasFiscais();
    notas.Clear();
    const bool carregou = QFileInfo::exists(arquivo) && notas.LoadFromFile(arquivo);
    // Removed whether or not it loaded, so a later mirror does not read a stale file. After a
    // failed load the component is left without the old note.
    QFile::remove(arquivo);
    return carregou && notas.Count() > 0;
}

bool Gera_Espelho_NF(HospedeEmissaoNFe& hospede)
{
    // Each step needs the result of the one before, and the short circuit stops at the first
    // failure.
    return Alimenta_DataSet(hospede, false) == kPassoOK && Gera_XML_NF(hospede, true) == kPassoOK
        && Carrega_Espelho_NF(hospede);
}

} // namespace pellurix::nfe
