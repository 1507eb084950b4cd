/*
 * Turns a saved NF into a filled NF-e component with its XML generated, and answers "OK" or an
 * empty text. Alimenta_DataSet chooses the component and turns failures into messages, while
 * preencher does the work: it opens the datasets, configures the component, starts a new send log,
 * checks the items and then runs the Alimenta_* steps. Those steps share one PreenchimentoNF,
 * where earlier steps leave what later ones read, so their order matters. The functions at the end
 * give the steps their configuration lookup, rounding and digit handling.
 */
#include "nfe/emission/AlimentaDataSet.h"

#include "config/ConfigNFE_DFX.h"
#include "dfe/core/tabelas/Conversao.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "nfe/emission/HospedeEmissaoNFe.h"
#include "nfe/emission/PreenchimentoNF.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/documentos/Gtin.h"
#include "shared/logs/ArquivosTexto.h"
#include "shared/logs/EstadoLogs.h"
#include "shared/logs/LogEnvioNFe.h"
#include "shared/mensagens/ErroParaSuporte.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Numeros.h"
#include "shared/sistema/RotinasSistema.h"
#include "shared/texto/Texto.h"
#include "shared/texto/Utf8.h"

#include <QFile>
#include <QRegularExpression>

namespace pellurix::nfe {
namespace {

// The path is put together from the shared log state at every call, so a change of folder or name
// there takes effect from the next line logged. The two parts are joined as they stand, with no
// separator added.
QString caminhoLog()
{
    const EstadoLogs& l = estadoLogs();
    return l.sPastaLogEnvioNFe + l.sNomeLogEnvioNFe;
}

void logEnvio(const QString& id, const QString& texto = {})
{
    Grava_Log_Envio_NFe(caminhoLog(), id, texto);
}

// The barcode pre-check over the items, the legal observations of their natures and the item counts.
struct PreVerificacao {
    // Product codes, each with a blank before it, ready to be appended to the question. Both lists
    // empty means there is nothing to ask.
    QString gtinInvalidos;
    QString outrosTamanhos;
};

// Besides filling the two lists it changes p: the observations grow and the service and goods
// counters go up. A second run over the same p would count the items twice.
PreVerificacao verificarItens(PreenchimentoNF& p)
{
    PreVerificacao v;
    for (const LinhaNF& item : p.conjuntos.itens) {
        const QString cfop = item.txt(QStringLiteral("CFOP_ITENS"));
        const QString obs = p.natureza(cfop).txt(QStringLiteral("OBS_LEGAL_PARA_NF"));
        // The test looks for the text anywhere in what was gathered so far, so several items of
        // one nature add its observation once.
        if (!obs.isEmpty() && !p.observacoesLegais.contains(obs))
            p.observacoesLegais += QStringLiteral(". ") + obs;

        const QString codigoBarra = item.txt(QStringLiteral("CODIGO_BARRA"));
        const QString semBrancos = QString(codigoBarra).remove(QLatin1Char(' '));
        const QString produto = item.txt(QStringLiteral("CODIGO_PRODUTO"));
        // The length is that of the stored text, blanks included, while the check digit is tested
        // without the blanks. An empty or blank code of another length goes to neither list.
        if (codigoBarra.size() == 13) {
            if (!GTIN13_Valido(semBrancos))
                v.gtinInvalidos += QLatin1Char(' ') + produto;
        } else if (!semBrancos.isEmpty()) {
            v.outrosTamanhos += QLatin1Char(' ') + produto;
        }
        if (p.itemServico(item))
            ++p.itensServico;
        else
            ++p.itensMercadoria;
    }
    return v;
}

// False when the user stops at the barcode question.
bool perguntarCodigosBarras(const PreenchimentoNF& p, const PreVerificacao& v)
{
    // Where the branch sends no barcodes, a bad one cannot reach the document, so the user is not
    // asked.
    if (p.nuncaEnviarCodBarras)
        return true;
    QString texto;
    if (!v.gtinInvalidos.isEmpty())
        texto
            = t("Erro nos Codigo de barras (GTIN13) dos seguintes itens : ") + v.gtinInvalidos + QStringLiteral(".  ");
    if (!v.outrosTamanhos.isEmpty())
        texto += t("Pode haver erro também nos Codigo de barras (diferentes de 13 dígitos) dos seguintes itens: ")
            + v.outrosTamanhos + QStringLiteral(".  ");
    if (texto.isEmpty())
        return true;
    // Only the answer 2 goes on; whatever else the dialog returns stops the filling.
    return ExibeMsg(texto + t(".  Deseja continuar a enviar a NFe assim mesmo ?"), t("ERRO CÓDIGO DE BARRAS"), 1) == 2;
}

void escreverIdentidade(const PreenchimentoNF& p)
{
    const Sessao& s = sessao();
    logEnvio(
        QStringLiteral("28042015151722x"), QStringLiteral("USUARIO_OPERADOR=") + QString::number(s.iCodigoUsuario));
    logEnvio(QStringLiteral("28042015151724x"),
        QStringLiteral("USUARIO_AUTORIZADOR=") + QString::number(s.iCodigoAutorizador));
    logEnvio(QStringLiteral("28042015151726x"), QStringLiteral("IP_OPERADOR=") + Retorna_IP_Local());
    logEnvio(QStringLiteral("28042015151728x"), QStringLiteral("NOME_MAQUINA=") + Nome_Computador());
    logEnvio(QStringLiteral("28042015151730x"), QStringLiteral("NOME_USUARIO_WINDOWS=") + Usuario_Windows());
    logEnvio(QStringLiteral("28042015151732x"), QStringLiteral("FILIAL_LOGADA=") + QString::number(s.iCodigoFilial));
    logEnvio(QStringLiteral("28042015151732x"), QStringLiteral("FILIAL_NF=") + QString::number(p.filialNF));
}

// The user's stop comes back in parado, which is left as it was otherwise; failures leave as
// exceptions for Alimenta_DataSet to report.
void preencher(PreenchimentoNF& p, bool interativo, bool& parado)
{
    HospedeEmissaoNFe& h = p.hospede;
    dfe::nfe::TDfxNFe& nfe = p.componente;
    p.conjuntos = Abre_Conjuntos_NF(p.chave, p.filialNF, [](const QString& id) { logEnvio(id); });
    if (p.conjuntos.venBasic.vazia())
        throw Erro(t("A NF de chave ") + QString::number(p.chave) + t(" não foi encontrada na filial ")
            + QString::number(p.filialNF) + QStringLiteral("."));

    const QString cnpj = ConfigNF(p, QStringLiteral("EMPRESA-CGC"));
    // The NF-e's own send mode decides (the NFC-e's contingency is the NFC-e's).
    const QString modoDaConfiguracao = QStringLiteral("Contingencia");
    TConfigNFE_DFX::ConfiguraSSL_WinCrypt(nfe, cnpj);
    TConfigNFE_DFX::ConfiguraComponenteNFe(nfe, nullptr, modoDaConfiguracao, QStringLiteral("WINCRYPT"),
        QStringLiteral("NFE"), cnpj, true, QString::number(p.filialNF));

    h.andamento(t("- Fazendo configurações iniciais do DataSet"), QStringLiteral("01112015121135"));
    if (interativo)
        Escolhe_Modo_Operacao_Envio_NFe(h);

    // A new send log for this NF.
    Prepara_Arquivo_Log_Envio_NFe(p.conjuntos.venBasic.txt(QStringLiteral("NR_PED_ORC_OS")));
    // The old file goes before the identity lines are written, or they would be deleted with it. A
    // file that does not exist is no problem: remove just returns false.
    QFile::remove(caminhoLog());
    escreverIdentidade(p);
    logEnvio(QStringLiteral("15040315010101a"),
        QStringLiteral("Inicio funcao G e r a r_Enviar_NFe_XM L() , NF Nr ")
            + p.conjuntos.venBasic.txt(QStringLiteral("NR_NF")) + QStringLiteral(" da filial ")
            + p.conjuntos.venBasic.txt(QStringLiteral("FILIAL")));

    logEnvio(QStringLiteral("15040220580101a"), QStringLiteral("Vai iniciar validacao do GTIN MSG-201503280940-01"));
    const PreVerificacao v = verificarItens(p);
    logEnvio(QStringLiteral("15040220580101b"), QStringLiteral("Concluiu validacao do GTIN MSG-201503280940-02"));
    logEnvio(QStringLiteral("15040221010101a"));
    if (!perguntarCodigosBarras(p, v)) {
        parado = true;
        return;
    }
    logEnvio(QStringLiteral("15040221010101b"));

    // Emptying first leaves exactly one NF in a component that may have been used before.
    nfe.NotasFiscais().Clear();
    nfe.NotasFiscais().Add();
    p.ambiente = dfe::TpAmbToStr(p.nfe().Ide.tpAmb);

    // The item taxes read the destination type, the final consumer mark, the regime and both
    // states from the first three groups, so these must come before Alimenta_Itens. The items in
    // turn build up the sums in p, so the totals come after them.
    Alimenta_Identificacao(p);
    Alimenta_Emitente(p);
    Alimenta_Destinatario(p);
    Alimenta_Itens(p);
    Alimenta_Totais(p);
    Alimenta_Transporte(p);
    Alimenta_InfAdicionais(p);
    Alimenta_Cobranca(p);
    Alimenta_Exportacao(p);
    Alimenta_Pagamentos(p);
    Alimenta_Responsavel_Tecnico(p);
    // Generating comes last because the XML is made from the groups filled above.
    nfe.NotasFiscais().GerarNFe();
}

} // namespace

QString Alimenta_DataSet(HospedeEmissaoNFe& hospede, bool interativo)
{
    dfe::nfe::TDfxNFe& nfe = hospede.componente ? *hospede.componente : hospede.novoComponente();
    ConjuntosNF conjuntos;
    PreenchimentoNF p(hospede, nfe, conjuntos);
    try {
        bool parado = false;
        preencher(p, interativo, parado);
        // A stop by the user is no error: it returns empty without a message.
        return parado ? QString() : kPassoOK;
    } catch (const AbortoSilencioso&) {
    } catch (const std::exception& e) {
        // Any failure, an access violation included, leaves no half document behind an "OK".
        const QString mensagem = QString::fromUtf8(e.what());
        hospede.andamento(t("- Erro de exceção alimentando o DataSet"), QStringLiteral("12112015194040"));
        hospede.andamento(mensagem);
        ExibeErroSuporte(mensagem, QStringLiteral("MSG-11112015163424"), QStringLiteral("Alimenta_DataSet"),
            QStringLiteral("ERRO ALIMENTANDO DATASET"), 3);
    }
    // Both kinds of exception arrive here, the silent one without any message, and the partly
    // filled NF is dropped.
    nfe.NotasFiscais().Clear();
    return {};
}

QStringList CNPJs_Empresas_Dados_Importacao()
{
    static const QRegularExpression separador(QStringLiteral("[;,| ]+"));
    QStringList cnpjs;
    // Dots, slashes and dashes are not separators, so they stay inside a part until Digitos
    // removes them: "1.2/3-4; 5" gives "1234" and "5". Parts without digits are skipped.
    for (const QString& parte :
        Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("NFE_CNPJ_EMPRESA_DADOS_IMPORTACAO"), false)
            .split(separador, Qt::SkipEmptyParts))
        if (!Digitos(parte).isEmpty())
            cnpjs << Digitos(parte);
    return cnpjs;
}

QString ConfigNF(const PreenchimentoNF& p, const QString& chave)
{
    // Reads the configuration of the NF's branch, which may differ from the one logged in. With
    // several rows for a key, the highest CHAVE_CONFIG comes first.
    return Consulta_Valor_SQL(
        QStringLiteral("select CONTEUDO from CONFIG where SECAO_CAMPO = ? and FILIAL = ? order by CHAVE_CONFIG desc"),
        { chave, p.filialNF })
        .toString();
}

Decimal R2(const Decimal& v)
{
    // A half cent goes up: 1.005 becomes 1.01.
    return v.arredondado(2, Arredondamento::MeioParaCima);
}

QString Digitos(const QString& texto)
{
    return Somente_Digitos(texto);
}

QString DigitosCFOP(const QString& cfop)
{
    // "5.102" becomes "5102", the form in which the CFOP lists and comparisons are written.
    return Somente_Digitos(cfop);
}

// Blanks around the number are accepted, so " 35 " gives 35, but an empty text or "12a" throws and
// ends the filling. The field name goes into the message to show which value to correct.
int InteiroExigido(const QString& texto, const QString& campo)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (!ok)
        throw Erro(QStringLiteral("'") + texto + t("' não é um valor inteiro válido (") + campo + QStringLiteral(")"));
    return v;
}

} // namespace pellurix::nfe
