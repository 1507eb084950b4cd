/*
 * Keeps the header fields of the NF being entered in step with the stored NFs and with each other.
 * The number comes either from the proposal, which steps over numbers already used, or from the
 * operator, whose path runs from the page check through the technician's authorisation and the
 * input box to the checks in Altera_Numero_NF. Both paths end in the same two header fields,
 * number and caption, and the operator's path may also rewrite the setting NF_NR_FORCA_SEQUENCIA.
 * The other functions apply one rule each to the state, CFOP, CRT, purpose or IPI list, or read a
 * key out of an XML file. No NF row is written here, so a number counts as used only once the NF
 * is stored.
 */
#include "nfe/entry/CabecalhoOperacoes.h"

#include "nfe/entry/CamposDestinatarioNF.h"
#include "nfe/entry/SugestoesImpostos.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/fiscal/RegrasFiscais.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "shared/mensagens/Dialogos.h"
#include "shared/mensagens/EstadoInterface.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/AutorizacaoTecnica.h"
#include "shared/texto/Utf8.h"
#include "shared/vendas/Numeracao.h"

#include <QFile>
#include <QSqlQuery>
#include <QXmlStreamReader>
#include <optional>

namespace pellurix::nfe {

namespace {

// The series is read from the configuration on each call. Callers convert it with toInt, so "001"
// and "1" select the same NFs and a non-numeric text searches for series 0.
QString serieNF(int filial)
{
    return Config_NF_Filial(QStringLiteral("Nota_Fiscal-SerieNF"), QString::number(filial)).trimmed();
}

// The stored NF of the branch and series with that number: its key (0 when none).
int chaveNFComNumero(int filial, int numero)
{
    // Rows with a null or zero NR_NF are left out, so NFs stored without a number never count as a
    // clash. FIRST 1 is enough because callers need one row to prove that the number is taken.
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT FIRST 1 CHAVE_TABELA FROM VEN_BASIC WHERE NR_NF = ? AND "
                                                "FILIAL = ? AND NR_NF IS NOT NULL AND NR_NF <> 0 AND TIPO_DOC = 'NF' "
                                                "AND SERIE_NF = ?"),
        { numero, filial, serieNF(filial).toInt() });
    return q.next() ? textoDoCampo(q, 0).toInt() : 0;
}

} // namespace

void AtualizarCampoNumeroNF(NotaEntrada& nota)
{
    // The guard exists only when the page has a watchdog. It is held in an optional so that it can
    // be released before the end of the function.
    std::optional<VigiaNumeroArmado> vigia;
    if (nota.vigiaNumero)
        vigia.emplace(*nota.vigiaNumero);
    // A proposal: the save takes the number, so a new NF left unsaved leaves no gap behind.
    int candidato = Proximo_Numero_NF_Proposto(QString::number(nota.cab.filialEmitente));
    // Releasing the guard stops the timer and closes the wait window before the loop below, so the
    // watchdog's warning cannot mix with the notices about used numbers.
    vigia.reset();
    // Steps up by one until no stored NF has the number. With 120 proposed and 120 and 121 already
    // stored, two notices appear and the header receives 122.
    while (chaveNFComNumero(nota.cab.filialEmitente, candidato) != 0) {
        ExibeMsg(t("Não se preocupe por enquanto, o sistema gerou o número \"") + QString::number(candidato)
                + t("\" para ESTA sua NF ") + t("como sendo o PRÓXIMO NR DE NF válido na sequéncia numérica, ")
                + t("porém houve um problema inesperado, onde este NR DE NF já ")
                + t("foi utilizado pelo sistema, já constando no banco de dados tabela ")
                + t("VEN_BASIC campo NR_NF. Clique OK para que o sistema continue ")
                + t("gerando próximos números. Se você tiver que clicar OK por até ")
                + t("umas 20 vezes para gerar um próximo número de NF, então está ")
                + t("dentro da normalidade prevista, se passar disto então talvez ")
                + t("exista muitos registros de NF antigas (de formulário contínuo) ")
                + t("no seu banco de dados, e esses registros deverão ser excluídos ")
                + t("pelo nosso suporte para que esta numeração siga seu curso normal "),
            t("GERANDO PRÓXIMO NR DA NF"), MsgInformacao);
        ++candidato;
    }
    nota.cab.numeroNF = QString::number(candidato);
    nota.cab.legendaNumero = nota.politica.legendaNumeroNF + nota.cab.numeroNF;
}

// Returns the highest stored number itself, without adding 1. Pede_Novo_Numero_NF adds the 1 for
// its proposal, and Altera_Numero_NF uses the bare value to tell gaps from lower numbers.
int Ultimo_Numero_NF(const NotaEntrada& nota)
{
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT MAX(NR_NF) FROM VEN_BASIC WHERE FILIAL = ? AND TIPO_DOC = 'NF' "
                                                "AND SERIE_NF = ?"),
        { nota.cab.filialEmitente, serieNF(sessao().iCodigoFilial).toInt() });
    return q.next() ? textoDoCampo(q, 0).toInt() : 0;
}

// Checks run in a fixed order: valid number, number already used, gap above the last one, number
// below the last one. The header is written only after all of them, and no path that returns false
// has already changed the stored sequence, so a refusal leaves both as they were.
bool Altera_Numero_NF(NotaEntrada& nota, const QString& digitado)
{
    bool ok = false;
    // Text that is not an integer, or does not fit in an int, clears ok and is refused together
    // with zero and negative values.
    const int novo = digitado.trimmed().toInt(&ok);
    if (!ok || novo <= 0) {
        ExibeMsg(t("Número da NF tem que ser um valor númerico válido e maior que 0(zero)"),
            t("ERRO NO NOVO NR DA NF INFORMADO"), MsgErro);
        return false;
    }
    const int ultimo = Ultimo_Numero_NF(nota);
    const QString serie = serieNF(sessao().iCodigoFilial);
    const int chaveExistente = chaveNFComNumero(nota.cab.filialEmitente, novo);
    if (novo == ultimo || chaveExistente != 0) {
        // The key serves only to describe the clash. When the typed number equals the last one but
        // was not found directly, the row of the last number supplies the date and the NF-e key
        // for the message.
        const int chave = chaveExistente != 0 ? chaveExistente : chaveNFComNumero(nota.cab.filialEmitente, ultimo);
        const QString data = MostraCampo_Txt(QStringLiteral("VEN_BASIC"), QStringLiteral("CHAVE_TABELA"),
            QString::number(chave), QStringLiteral("DATA_EMISSAO"));
        const QString chaveNFe = MostraCampo_Txt(QStringLiteral("VEN_NF"), QStringLiteral("CHAVE_TABELA"),
            QString::number(chave), QStringLiteral("CHAVE_NFE"))
                                     .trimmed();
        // A filled CHAVE_NFE is taken as the sign that the NF was already sent, and it also gives
        // the name of the XML file quoted to the operator.
        const QString situacao = chaveNFe.isEmpty()
            ? t("NÃO FOI enviada ainda para SEFAZ, você pode editá-la e/ou enviá-la.")
            : t("JÁ FOI enviada para SEFAZ, procure o xml da mesma pelo nome \"") + chaveNFe + t("-nfe.xml\"");
        ExibeMsg(t("Já existe uma NF com este número informado (") + QString::number(novo) + t(") ")
                + t("para a filial ") + QString::number(nota.cab.filialEmitente) + t(".||") + t("Data de emissão = ")
                + data + t("|Série = ") + serie + t("||") + situacao + t("||")
                + t("Não será possível alterar o NR desta nova NF para este NR informado."),
            t("ERRO - NR NF INFORMADO JÁ EXISTENTE"), MsgErro);
        return false;
    }
    // Only a real gap asks for confirmation. With 100 as the last number, 101 passes silently,
    // while 105 reports 105 - 100 - 1 = 4 skipped numbers (101 to 104). Where no NF is stored the
    // last number is 0, so starting at 500 reports 499 skipped.
    if (novo > ultimo + 1) {
        const QString pulo = QString::number(novo - ultimo - 1);
        const int r = ExibeMsg(t("Número de NF informado (") + QString::number(novo)
                + t(") é maior que o número correto da ") + t("sequência, o nr correto deveria ser ")
                + QString::number(ultimo + 1) + t(" , você está tentando pular ") + pulo + t(" número(s) de NF, ")
                + t("números de NF não utilizados (pulados) deverão ser INUTILIZADOS VIA SISTEMA por ")
                + t("você posteriormente. Ainda assim vou deixar você decidir pois pode ser que está ")
                + t("em fase de implantação do sistema e deseja começar a numeração por um Nr ") + t("específico. |")
                + t("Você tem absoluta certeza do que está fazendo e confirma assim mesmo pular ") + pulo
                + t(" número(s) de NF ?")
                + (nota.politica.numeroMenorPerguntaSequencia ? QStringLiteral("#*DEFAULT=NAO*#") : QString()),
            t("ERRO - PULANDO NUMERAÇÃO DE NF"), MsgPergunta);
        // An answer other than yes abandons the change, including closing the question.
        if (r != RespSim)
            return false;
    }
    const QString tituloMenor = t("ALERTA - NR INFORMADO MENOR QUE A ULTIMA NF GRAVADA");
    const QString numeros = t("Ultimo Nr Gravado : ") + QString::number(ultimo) + t("|") + t("Novo Nr Informado : ")
        + QString::number(novo) + t("||");
    // Under this policy a lower number is accepted whatever the answer, which decides only how the
    // numbering goes on. With 100 as the last number and 50 typed, yes stores 50 so that the next
    // NF is 51, and no leaves the setting alone, with 101 announced as the next.
    if (nota.politica.numeroMenorPerguntaSequencia) {
        if (novo < ultimo) {
            const int r = ExibeMsg(t("ALERTA: Você está informando um número de NF menor que o último Nr já gravado, "
                                     "embora o correto seria na sequência para maior.||")
                    + numeros + t("Deseja que a partir da próxima nota, o sistema siga essa nova sequência, do Nr ")
                    + QString::number(novo + 1) + t(" em diante?|") + t("SIM = ") + QString::number(novo + 1)
                    + t(" em diante|") + t("NÃO = ") + QString::number(ultimo + 1) + t(" em diante|"),
                tituloMenor, MsgPergunta);
            if (r == RespSim)
                ConfigGrava(QStringLiteral("NF_NR_FORCA_SEQUENCIA"), QString::number(novo), QStringLiteral("N"));
        } else {
            // An equal number was refused above, so this branch handles larger ones: the typed
            // number is stored as the new point from which the sequence continues.
            ConfigGrava(QStringLiteral("NF_NR_FORCA_SEQUENCIA"), QString::number(novo), QStringLiteral("N"));
        }
    } else if (novo + 10 < ultimo) {
        const int r = ExibeMsg(t("ALERTA: Você está informando um número de NF muito menor que o último número já "
                                 "gravado, embora o correto seria na sequência para maior.||")
                + numeros + t("Deseja que a partir da próxima nota, o sistema siga essa nova sequência,|do Nr ")
                + QString::number(novo + 1) + t(" em diante?|")
                + t("OBS: Será solicitada SENHA TÉCNICA para mudar sequência"),
            tituloMenor, MsgPersonalizada, 16,
            t("&Mudar Sequência|Arial|10|$009F9FFF||Mudar para ") + QString::number(novo + 1) + t(" em diante"),
            t("&Manter Sequência|Arial|10|$00C1FFC1||Permanecer de ") + QString::number(ultimo + 1) + t(" em diante"));
        // The first button answers RespSim and moves the sequence, which needs one more
        // authorisation. The second answers RespNao: this NF still takes the low number, but the
        // setting is not touched. Another result cancels the change.
        if (r == RespSim) {
            if (!Pede_Autorizacao_Tecnica(
                    t("TEM CERTEZA? Mudar Sequência NF para um número muito menor do que o esperado")))
                return false;
            ConfigGrava(QStringLiteral("NF_NR_FORCA_SEQUENCIA"), QString::number(novo), QStringLiteral("N"));
        } else if (r != RespNao) {
            return false;
        }
    } else if (novo < ultimo) {
        const int r = ExibeMsg(t("ALERTA: Você está informando um número de NF menor que o último número já gravado, "
                                 "embora o correto seria na sequência para maior.||")
                + numeros + t("Deseja continuar mesmo assim? |"),
            tituloMenor, MsgPersonalizada, 16, t("&Cancelar|Arial|10|$00FFDBAE|ESC|"),
            t("&Prosseguir|Arial|10|$00C1FFC1|F12|Usar nr. menor: ") + QString::number(novo + 1));
        // The button order is reversed here compared with a plain yes/no question: the first
        // button cancels and the second, RespNao, goes ahead. Testing for RespSim would turn the
        // choice round.
        if (r != RespNao)
            return false;
    }
    // A number above the last one puts the numbering back on its normal course, so a forced
    // sequence left from before is cleared. The other policy is excluded because it has just
    // stored this very number in the same setting.
    if (novo > ultimo && !nota.politica.numeroMenorPerguntaSequencia)
        ConfigGrava(QStringLiteral("NF_NR_FORCA_SEQUENCIA"), QString(), QStringLiteral("N"));
    nota.cab.numeroNF = QString::number(novo);
    nota.cab.legendaNumero = QStringLiteral("ESTA NF=") + nota.cab.numeroNF;
    return true;
}

bool Pede_Novo_Numero_NF(NotaEntrada& nota)
{
    // Authorisation comes before the input box, so without it the operator never gets to type a
    // number.
    if (!Pede_Autorizacao_Tecnica(t("alterar numeração de nf")))
        return false;
    QString digitado;
    Exibe_DialogoBox(t("ALTERAR PRÓXIMO NÚMERO DA NF"), t("Entre com novo Nr da NF : "),
        QString::number(Ultimo_Numero_NF(nota) + 1), 0, QString(), false, false, QString(), digitado);
    // The box reports a cancel through shared interface state and not through its result, so the
    // flag has to be read right after the call, before another dialog can change it.
    if (estadoInterface().bDialogoCancelado)
        return false;
    return Altera_Numero_NF(nota, digitado);
}

bool Altera_Numero_NF_Pelo_Usuario(NotaEntrada& nota)
{
    // The page test comes first and short-circuits: on another page the function returns false
    // without asking for the authorisation.
    return nota.pagina == PaginaCabecalho && Pede_Novo_Numero_NF(nota);
}

QString UF_Destinatario_E_Interna(const NotaEntrada& nota)
{
    const QString uf = nota.cab.ufDestinatario.trimmed().toUpper();
    // A state with no name in the table counts as invalid. Callers must tell the empty result
    // apart from "N", since empty means unknown and not out of state.
    if (Nome_Estado_UF(uf).isEmpty()) {
        ExibeMsg(t("UF do Destinatário/Remetente é inválido."), t("ERRO UF DESTINATÁRIO"), MsgErro);
        return {};
    }
    return uf == UF_Empresa(nota) ? QStringLiteral("S") : QStringLiteral("N");
}

// Example: "5,102" for a recipient in another state becomes "6,102", is looked up in NAT_OPER in
// its stored form and comes back with a comma. An empty result for a filled CFOP therefore means
// that the moved code has no registered nature.
QString Ajusta_CFOP_Pela_UF(const NotaEntrada& nota, const QString& ufDestinatario, const QString& cfop)
{
    QString resultado = cfop.trimmed();
    if (resultado.isEmpty())
        return resultado;
    const QChar primeiro = resultado.at(0);
    const bool mesmaUF = ufDestinatario.trimmed().toUpper() == UF_Empresa(nota);
    // The swap needs the digit to be followed by a comma, so "5102" without one keeps its first
    // digit, though it still goes through the lookup below.
    const auto troca = [&](QChar de, QChar para) {
        if (resultado.startsWith(QString(de) + QLatin1Char(',')))
            resultado[0] = para;
    };
    if ((primeiro == QLatin1Char('1') || primeiro == QLatin1Char('5')) && !mesmaUF) {
        // The two swaps cannot chain: a leading 1 turned into 2 no longer matches the second call,
        // which looks for 5.
        troca(QLatin1Char('1'), QLatin1Char('2'));
        troca(QLatin1Char('5'), QLatin1Char('6'));
    } else if ((primeiro == QLatin1Char('2') || primeiro == QLatin1Char('6')) && mesmaUF) {
        troca(QLatin1Char('2'), QLatin1Char('1'));
        troca(QLatin1Char('6'), QLatin1Char('5'));
    } else {
        // A code already on the right side, or starting with another digit such as 3 or 7, is
        // returned as it came, without checking that it is registered.
        return resultado;
    }
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT CODIGO_NATUREZA FROM NAT_OPER WHERE CODIGO_NATUREZA = ?"),
        { Cfop_Armazenado(resultado) });
    if (!q.next())
        return {};
    return textoDoCampo(q, 0).replace(QLatin1Char('.'), QLatin1Char(','));
}

// The list depends on operacaoIndice alone, so this has to be called again after each change of
// the operation, as Editar_Clonar_NFe does once it has set the index.
void Carrega_CST_IPI_Por_Operacao(NotaEntrada& nota)
{
    nota.cab.listaCstIpi = Lista_CST_IPI(nota.cab.operacaoIndice);
}

void Altera_CRT(NotaEntrada& nota, const QString& crt)
{
    nota.cab.crt = crt.left(1);
    if (nota.itens.isEmpty())
        return;
    ExibeMsg(t("Você alterou o CRT, então terá que rever o CST ou CSOSN de todos os ítens já lançados nesta NF"),
        QStringLiteral("ALTERANDO CRT"), MsgInformacao);
    // CST and CSOSN belong to different tax regimes, so both are emptied and have to be chosen
    // again for the new one; the other item fields keep their values.
    for (ItemNF& item : nota.itens) {
        item.SITUACAO_TRIB.clear();
        item.CSOSN.clear();
    }
}

void Altera_Finalidade(NotaEntrada& nota, int indice)
{
    // The argument is the position in the list and not the purpose code: 0 hides the referenced
    // key, 1 and 2 show it enabled, and 3 enables it only while no CFOP has been chosen in edCFOP.
    nota.cab.finalidadeIndice = indice;
    nota.cab.chaveReferenciadaVisivel = indice != 0;
    if (indice == 3)
        nota.cab.chaveReferenciadaHabilitada = nota.botoes.edCFOP.isEmpty();
    else
        nota.cab.chaveReferenciadaHabilitada = indice == 1 || indice == 2;
}

// Failures are gathered in one text and shown at a single point, so the caller gets an empty
// string after exactly one message.
QString Chave_NFe_Do_Arquivo(const QString& arquivo)
{
    QFile f(arquivo);
    QString chave;
    QString erro;
    if (!f.open(QIODevice::ReadOnly)) {
        erro = t("ERRO: não foi possível abrir o arquivo ") + arquivo;
    } else {
        // The stream reader loads no DTD and resolves no external entity: an entity reference in the key
        // is left out, never fetched.
        QXmlStreamReader xml(&f);
        // Tracks whether the reader is inside infProt; a chNFe found elsewhere in the document is
        // passed over.
        bool emProt = false;
        // Reading stops at the first non-empty key, so what follows it is not parsed. A blank
        // chNFe does not end the search.
        while (!xml.atEnd() && chave.isEmpty()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("infProt"))
                emProt = true;
            else if (xml.isEndElement() && xml.name() == QLatin1String("infProt"))
                emProt = false;
            else if (emProt && xml.isStartElement() && xml.name() == QLatin1String("chNFe")) {
                QString texto;
                // The reader may deliver the text of one element in several pieces, so they are
                // joined until the closing tag. Tokens in between that are not characters add
                // nothing.
                while (!xml.atEnd()) {
                    xml.readNext();
                    if (xml.isCharacters())
                        texto += xml.text();
                    else if (xml.isEndElement() || xml.hasError())
                        break;
                }
                chave = texto.trimmed();
            }
        }
        if (chave.isEmpty())
            erro = xml.hasError() ? t("ERRO: ") + xml.errorString()
                                  : t("ERRO: chave da NF-e não encontrada no arquivo.");
    }
    if (!erro.isEmpty()) {
        ExibeMsg(erro, t("ERRO OBTENDO CHAVE DA NFE XML"), MsgErro);
        return {};
    }
    return chave;
}

} // namespace pellurix::nfe
