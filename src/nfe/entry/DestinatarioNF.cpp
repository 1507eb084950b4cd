/*
 * Brings the recipient and carrier data of an entry note into a consistent state, then decides
 * whether the user may move on to the items. Each step works on the shared NotaEntrada: a typed
 * document or client code fills the header from the CLIENTES register, and the taxpayer indicator
 * and consumer answer are derived from that. Leaving the city or carrier field completes the
 * related fields by look-up. ProsseguirParaItensClick relies on all of this: it checks the
 * referenced key and the state registration, infers the assistant's answers, has the recipient
 * validated, and only then changes page and adjusts the CFOP to the destination.
 */
#include "nfe/entry/DestinatarioNF.h"

#include "nfe/entry/Assistente.h"
#include "nfe/entry/CabecalhoOperacoes.h"
#include "nfe/entry/CepDestinatarioNF.h"
#include "nfe/entry/ServicosEntradaNF.h"
#include "shared/consultas/Consultas.h"
#include "shared/data/SqlGenerico.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/fiscal/NaturezasOperacao.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"
#include "shared/texto/Utf8.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace pellurix::nfe {

namespace {
// A NULL column, or a name the query does not have, comes back as an empty string, so callers need
// only test isEmpty().
QString campo(const QSqlQuery& q, const char* nome)
{
    return q.value(QString::fromLatin1(nome)).toString().trimmed();
}

// Reads the document from the header, so cnpjCpf must be filled in before this is asked.
bool ehCNPJ(const NotaEntrada& nota)
{
    return Tipo_Pessoa(nota.cab.cnpjCpf) == QLatin1String("J");
}

// The consumer question answered from the register: item 1 "Consumidor Final", item 0 "Revender/Outros".
void respondeMotivo(NotaEntrada& nota, bool consumo)
{
    // The header and the assistant number the same answer in opposite ways: a consumer is 1 in
    // indiceMotivo but 0 in SetMotivo. Setting tagMotivo to 1 marks the question as answered,
    // which keeps Carrega_Cliente_NF from reopening it for a contributing company.
    nota.cab.indiceMotivo = consumo ? 1 : 0;
    nota.wizard.SetMotivo(consumo ? 0 : 1);
    nota.tagMotivo = 1;
}

QSqlQuery cliente(const QString& codigo)
{
    // A code that is not a number is searched as -1 instead of being passed to the database as
    // text.
    bool ok = false;
    const qlonglong numero = codigo.trimmed().toLongLong(&ok);
    return Executa_Select(
        QStringLiteral("SELECT * FROM CLIENTES WHERE CODIGO_CLIENTE = ?"), { ok ? QVariant(numero) : QVariant(-1) });
}
} // namespace

// Works by exclusion: a state outside the list accepts, and an empty one counts as refusing. For
// example " sp " becomes "SP" and gives false, "PR" gives true, "" gives false.
bool UF_Aceita_Destinatario_Isento(const QString& uf)
{
    static const QStringList recusam { QStringLiteral("AM"), QStringLiteral("BA"), QStringLiteral("CE"),
        QStringLiteral("GO"), QStringLiteral("MG"), QStringLiteral("MS"), QStringLiteral("MT"), QStringLiteral("PA"),
        QStringLiteral("PE"), QStringLiteral("RN"), QStringLiteral("SE"), QStringLiteral("SP") };
    const QString sigla = uf.trimmed().toUpper();
    return !sigla.isEmpty() && !recusam.contains(sigla);
}

// Exempt needs both a company document and a state that accepts it. A company in PR gets
// IndicadorIsento; the same company in SP, or a person in PR, gets IndicadorNaoContribuinte.
IndicadorIE Indicador_IE_Isento(const QString& cnpjCpf, const QString& uf)
{
    return Tipo_Pessoa(cnpjCpf) == QLatin1String("J") && UF_Aceita_Destinatario_Isento(uf) ? IndicadorIsento
                                                                                            : IndicadorNaoContribuinte;
}

// Reads the client named by codigoCliente and overwrites the recipient fields. An unknown code
// leaves those fields as they were, but isentoIE is already cleared by then, and so is a consumer
// answer not yet marked as given. The document and state have to be copied before the registration
// is judged, since the indicator depends on both.
void Carrega_Cliente_NF(NotaEntrada& nota)
{
    CabecalhoNF& c = nota.cab;
    c.isentoIE = false;
    if (nota.tagMotivo == 0)
        c.indiceMotivo = -1;
    QSqlQuery q = cliente(c.codigoCliente);
    if (!q.next())
        return;
    c.cnpjCpf = campo(q, "CGC_CPF");
    c.nomeCliente = campo(q, "NOME");
    c.endereco = campo(q, "ENDERECO");
    c.bairro = campo(q, "BAIRRO");
    c.cidade = campo(q, "CIDADE");
    c.estado = campo(q, "ESTADO");
    c.cep = campo(q, "CEP");
    c.fone = campo(q, "FONE1");
    c.numero = campo(q, "NUMERO");
    c.complemento = campo(q, "COMPLEMENTO");
    c.codigoCidade = campo(q, "CODIGO_CIDADE");
    c.email1 = campo(q, "EMAIL1");
    c.email2 = campo(q, "EMAIL2");

    // The raw text is compared with ISENTO first, because reducing it to digits would lose the
    // word.
    const QString ie = campo(q, "INSC_EST_RG");
    if (ie.toUpper() == QLatin1String("ISENTO")) {
        // Emptied so that the tests below treat an exempt recipient as one without a registration;
        // the exemption itself lives on in isentoIE and the indicator.
        c.inscEstRg.clear();
        c.indiceIndicadorIE = Indicador_IE_Isento(c.cnpjCpf, c.estado);
        c.isentoIE = c.indiceIndicadorIE == IndicadorIsento;
    } else {
        // A registration in the register makes a contributor; a person, or a company whose register holds none,
        // buys as a non-contributor (left as the indicator was, it would go out as a contributor without one).
        c.inscEstRg = Somente_Digitos(ie);
        c.indiceIndicadorIE = c.inscEstRg.isEmpty() ? IndicadorNaoContribuinte : IndicadorContribuinte;
    }
    nota.wizard.SetTipoContribuinte(c.inscEstRg.isEmpty() ? 1 : 0);

    // Only a company with a registration can be either reseller or consumer. Its answer comes from
    // the register unless one was already given (tagMotivo 1). Every other recipient is set as a
    // consumer, even over an earlier answer.
    if (!c.inscEstRg.isEmpty() && ehCNPJ(nota)) {
        if (nota.tagMotivo == 0) {
            const QString finalidade = campo(q, "OPERACAO_INDFINAL").toUpper();
            if (finalidade == QLatin1String("REVENDA") || finalidade == QLatin1String("CONSUMIDOR")) {
                respondeMotivo(nota, finalidade == QLatin1String("CONSUMIDOR"));
            } else {
                // The register has no usable answer, so the question stays open: -1 in the header,
                // 2 in the assistant, and tagMotivo 0 so that a later load may still answer it.
                c.indiceMotivo = -1;
                nota.wizard.SetMotivo(2);
                nota.tagMotivo = 0;
            }
        }
    } else {
        respondeMotivo(nota, true);
    }
    const QString pais = campo(q, "CODIGO_PAIS");
    c.codigoPais = pais.isEmpty() ? QStringLiteral("1058") : pais;
    if (c.numero.isEmpty())
        c.numero = QStringLiteral("0");
    // A missing state only raises the message: the data loaded above stays and ufDestinatario
    // keeps its previous value.
    if (!c.estado.isEmpty()) {
        c.ufDestinatario = c.estado.toUpper();
    } else {
        ExibeMsg(t("O Cliente: ") + c.codigoCliente + QLatin1Char('-') + c.nomeCliente
                + t(" não possui em seu cadastro um ESTADO definido. Informe um ESTADO no cadastro do cliente para "
                    "prosseguir."),
            t("VALIDAÇÃO DE CLIENTE"), MsgInformacao);
    }
}

// Stores whatever was typed, but goes further only at 11 or 14 digits, so a half-typed document
// triggers no search. A registered document loads the whole client; an unregistered one falls back
// to client 1, CONSUMIDOR, unless a name already entered must be kept.
void CNPJ_CPF_Digitado(NotaEntrada& nota, const QString& texto)
{
    CabecalhoNF& c = nota.cab;
    c.cnpjCpf = texto;
    const int digitos = int(Somente_Digitos(texto).size());
    if (digitos != 11 && digitos != 14)
        return;
    if (!ehCNPJ(nota))
        c.indiceIndicadorIE = IndicadorNaoContribuinte;
    // The register is searched for both the text as typed and its formatted form, so either way of
    // storing the document is found.
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT CODIGO_CLIENTE FROM CLIENTES WHERE CGC_CPF = ? OR CGC_CPF = ?"),
        { texto.trimmed(), Formata_CPF_CNPJ(texto) });
    if (q.next()) {
        // Must be set before the load, which finds the client by this code.
        c.codigoCliente = q.value(0).toString().trimmed();
        Carrega_Cliente_NF(nota);
        return;
    }
    // In a return with a complete 44-digit key, the name already in the header is kept even when
    // it is CONSUMIDOR; otherwise only a name other than CONSUMIDOR is kept.
    const bool devolucao
        = nota.botoes.finalidade == FinalidadeAssistente::Devolucao && Somente_Digitos(c.chaveDevolucao).size() == 44;
    const bool preenchido = !c.cnpjCpf.trimmed().isEmpty() && !c.nomeCliente.trimmed().isEmpty();
    if (preenchido && (devolucao || c.nomeCliente.trimmed().toUpper() != QLatin1String("CONSUMIDOR")))
        return;
    // CNPJ_CPF_Saida recognises an unregistered client by exactly this pair of code and name, so
    // the two places must change together.
    c.codigoCliente = QStringLiteral("1");
    c.nomeCliente = QStringLiteral("CONSUMIDOR");
}

// Returns false only for a document that fails the check; an empty one is accepted, and the notice
// about an unregistered client does not hold the user back.
bool CNPJ_CPF_Saida(NotaEntrada& nota)
{
    CabecalhoNF& c = nota.cab;
    if (Somente_Digitos(c.cnpjCpf).isEmpty() && caracteresCNPJAlfanumerico(c.cnpjCpf).isEmpty())
        return true;
    TChecaCPF_CNPJ checador;
    checador.setTexto(c.cnpjCpf);
    // The checker's text replaces the typed one before validity is tested, so the header may
    // change even when the result is false.
    c.cnpjCpf = checador.Texto();
    if (!checador.Valida())
        return false;
    const int digitos = int(Somente_Digitos(c.cnpjCpf).size());
    if ((digitos == 11 || digitos == 14) && c.codigoCliente.trimmed() == QLatin1String("1")
        && c.nomeCliente.trimmed().toUpper() == QLatin1String("CONSUMIDOR"))
        ExibeMsg(t("Cliente não cadastrado.|Você pode inserir os dados do cliente manualmente,|ou pode minimizar e ir "
                   "até o Cadastro de Clientes para cadastrá-lo (RECOMENDADO)."),
            t("Cliente Não Cadastrado"), MsgInformacao);
    return true;
}

// Keeps the taxpayer indicator in step with the registration. While the user is still typing, the
// word ISENTO leaves the indicator alone. An emptied field changes it only when consumo is true,
// and then isentoIE chooses between exempt and non-contributor.
void InscEst_Alterada(NotaEntrada& nota, bool consumo, bool saindo)
{
    CabecalhoNF& c = nota.cab;
    if (saindo)
        c.inscEstRg = c.inscEstRg.trimmed();
    const QString ie = c.inscEstRg.trimmed();
    if (!ie.isEmpty() && (saindo || ie.toUpper() != QLatin1String("ISENTO")))
        c.indiceIndicadorIE = IndicadorContribuinte;
    else if (ie.isEmpty() && consumo)
        c.indiceIndicadorIE = c.isentoIE ? IndicadorIsento : IndicadorNaoContribuinte;
}

// Turns the city code into a city name and state. A recipient abroad (EX) is left untouched. An
// unknown or non-numeric code clears the city name but keeps the state.
void Codigo_Cidade_Saida(NotaEntrada& nota)
{
    CabecalhoNF& c = nota.cab;
    if (c.estado.trimmed().toUpper() == QLatin1String("EX"))
        return;
    bool ok = false;
    const int codigo = c.codigoCidade.trimmed().toInt(&ok);
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT NOME_MUNICIPIO, NOME_UF FROM CIDADE WHERE CODIGO_MUNICIPIO_NFE = ?"),
            { ok ? codigo : -1 });
    if (!q.next()) {
        c.cidade.clear();
        return;
    }
    c.cidade = campo(q, "NOME_MUNICIPIO");
    const QString uf = Sigla_UF_Do_Estado(campo(q, "NOME_UF"));
    // The state is replaced only when the register's state name yields an abbreviation, so a
    // failed conversion does not wipe out the current one.
    if (!uf.isEmpty())
        c.estado = uf;
    // Comes last so that it works with the new city and state.
    Preenche_CEP_Pelo_Endereco(nota);
}

namespace {
// The carrier look-up: code, name and plate of the chosen carrier; false when cancelled.
bool consultaTransportadora(CabecalhoNF& c)
{
    const QString prefixo = QStringLiteral("TabTranspCons");
    const QStringList campos { prefixo + QStringLiteral("CODIGO"), prefixo + QStringLiteral("NOME"),
        prefixo + QStringLiteral("PLACA") };
    const RespostaConsulta r = Abre_Consulta(PedidoConsulta { QStringLiteral("TF_Cons_Transportadora"), {}, campos });
    // Nothing has been written yet, so a cancelled look-up keeps the carrier, name and plate as
    // they were.
    if (r.resultado != ResultadoOK)
        return false;
    c.transportadora = r.campos.value(campos[0]).toString().trimmed();
    c.transportadoraNome = r.campos.value(campos[1]).toString().trimmed();
    c.placa = r.campos.value(campos[2]).toString().trimmed();
    return true;
}
} // namespace

// Runs at most twice. An empty field is searched as code 0; if that finds nothing, the look-up
// opens. If the code is still empty afterwards, it becomes 1 and the second pass loads that
// carrier's name. A code that is not empty ends the loop after the first pass, even if the look-up
// was cancelled.
void Transportadora_Saida(NotaEntrada& nota)
{
    CabecalhoNF& c = nota.cab;
    for (int volta = 0; volta < 2; ++volta) {
        const QString codigo = c.transportadora.trimmed().isEmpty() ? QStringLiteral("0") : c.transportadora.trimmed();
        QSqlQuery q
            = Executa_Select(QStringLiteral("SELECT NOME, PLACA FROM TRANSP WHERE CODIGO = ?"), { codigo.toInt() });
        if (q.next()) {
            c.transportadoraNome = campo(q, "NOME");
            // A plate already entered wins over the register's, and carrier 1 does not supply a
            // plate here.
            if (codigo != QLatin1String("1") && c.placa.trimmed().isEmpty())
                c.placa = campo(q, "PLACA");
        } else {
            consultaTransportadora(c);
        }
        if (!c.transportadora.trimmed().isEmpty())
            return;
        c.transportadora = QStringLiteral("1");
    }
}

// The same look-up on demand, without the fall-back to carrier 1; the result tells whether a
// carrier was chosen.
bool Consultar_TransportClick(NotaEntrada& nota)
{
    return consultaTransportadora(nota.cab);
}

void Codigo_Indicador_Presenca(int indice, QString& codigo)
{
    // Position and code part ways after the fourth entry: index 3 gives "3", but 4 gives "5" and 5
    // gives "9". An index outside 0 to 5 leaves codigo unchanged.
    static const char* const codigos[] = { "0", "1", "2", "3", "5", "9" };
    if (indice >= 0 && indice < 6)
        codigo = QString::fromLatin1(codigos[indice]);
}

namespace {
// Voltar stops the move to the items, Corrigir lets the caller change the header, and Prosseguir
// keeps the data as entered.
enum class RespostaIE { Voltar, Corrigir, Prosseguir };

// A question about the IE with the buttons Voltar, Corrigir (when offered) and Prosseguir.
RespostaIE perguntaIE(const QString& titulo, const QString& texto, const QString& dicaVoltar,
    const QString& teclaProsseguir, const QString& dicaProsseguir, bool corrigir)
{
    const QString voltar = t("&Voltar|Arial|14|$009F9FFF|ESC|") + dicaVoltar;
    const QString prosseguir
        = t("&Prosseguir|Arial|14|$00C1FFC1|") + teclaProsseguir + QLatin1Char('|') + dicaProsseguir;
    const QString corrige = t("&Corrigir|Arial|14|$00FFDBAE|F12|Corrigir automaticamente");
    // Without Corrigir, Prosseguir moves up into the second button's place. RespNao therefore
    // means Corrigir only when that button was offered; every answer other than these two cases
    // counts as Prosseguir.
    const int r = ExibeMsg(texto, titulo, MsgPersonalizada, 16, voltar, corrigir ? corrige : prosseguir,
        corrigir ? prosseguir : QString());
    if (r == RespSim)
        return RespostaIE::Voltar;
    if (r == RespNao && corrigir)
        return RespostaIE::Corrigir;
    return RespostaIE::Prosseguir;
}

void corrigeParaNaoContribuinte(CabecalhoNF& c)
{
    // Cleared along with the registration, because InscEst_Alterada would otherwise turn an empty
    // field back into exempt.
    c.isentoIE = false;
    c.inscEstRg.clear();
    c.indiceIndicadorIE = IndicadorNaoContribuinte;
}

// The three IE questions; false when the user goes back.
bool conferePerguntasIE(NotaEntrada& nota)
{
    CabecalhoNF& c = nota.cab;
    const QString q = QStringLiteral("\"");
    const QString tituloNao = t("Inscrição Estadual Não Informada");
    const QString ie = c.inscEstRg.trimmed();
    // Also false while the state is empty, so an exempt recipient without a state gets the first
    // question too.
    const bool aceitaIsento = UF_Aceita_Destinatario_Isento(c.estado);
    bool corrigido = false;
    if (!aceitaIsento
        && (ie.toUpper() == QLatin1String("ISENTO") || c.isentoIE || c.indiceIndicadorIE == IndicadorIsento)) {
        const RespostaIE r = perguntaIE(tituloNao,
            t("A SEFAZ de ") + c.estado + t(" não aceita destinatário ISENTO DE INSCRIÇÃO ESTADUAL.||")
                + t("Caso prossiga, sua NF-e poderá ser REJEITADA.||Para que sua NF-e não seja rejeitada,|desmarque a "
                    "opção ISENTO DE INSCRIÇÃO ESTADUAL e informe a opção:||")
                + q + t("9 - Quando a SEFAZ do destinatário não aceita destinatário isento de INSCRIÇÃO ESTADUAL") + q,
            t("Voltar e corrigir"), QStringLiteral("ENTER"), t("Prosseguir mesmo assim"), true);
        if (r == RespostaIE::Voltar)
            return false;
        if (r == RespostaIE::Corrigir) {
            corrigeParaNaoContribuinte(c);
            corrigido = true;
        }
    }
    // The correction leaves a company without registration as a non-contributor, which is just
    // what the last question would ask about again; returning here spares the user that.
    if (corrigido)
        return true;
    if (!c.inscEstRg.trimmed().isEmpty() && c.indiceIndicadorIE != IndicadorContribuinte) {
        const RespostaIE r = perguntaIE(t("Inscrição Estadual Informada"),
            t("Você informou a Inscrição Estadual mas não escolheu a opção:||") + q
                + t("1 - Quando Destinatário possui INSCRIÇÃO ESTADUAL") + q
                + t("||A SEFAZ poderá REJEITAR sua NF-e.||Prosseguir mesmo assim?"),
            t("Voltar e corrigir"), QStringLiteral("ENTER"), t("Prosseguir mesmo assim"), true);
        if (r == RespostaIE::Voltar)
            return false;
        if (r == RespostaIE::Corrigir) {
            c.indiceIndicadorIE = IndicadorContribuinte;
            return true;
        }
    }
    // The last question concerns only a company without registration, not buying for resale, in a
    // state that refuses exempt recipients.
    if (!c.inscEstRg.trimmed().isEmpty() || !ehCNPJ(nota) || nota.botoes.motivo == MotivoAssistente::Revenda
        || aceitaIsento)
        return true;
    if (c.indiceIndicadorIE == IndicadorContribuinte) {
        const RespostaIE r = perguntaIE(tituloNao,
            t("A Inscrição Estadual não foi informada.||Se tem certeza de que este Destinatário não tem Inscrição "
              "Estadual, utilize a opção:||9 - Quando a SEFAZ do destinatário não aceita destinatário isento de "
              "Inscrição Estadual"),
            QStringLiteral("Voltar"), QStringLiteral("ENTER"), t("Prosseguir mesmo assim"), true);
        if (r == RespostaIE::Voltar)
            return false;
        if (r == RespostaIE::Corrigir)
            corrigeParaNaoContribuinte(c);
    } else if (c.indiceIndicadorIE != IndicadorIsento) {
        // An exempt indicator is not questioned here, since in such a state the first question has
        // already raised it. No automatic correction is offered: the indicator already says
        // non-contributor, and only the user can confirm it.
        return perguntaIE(tituloNao,
                   t("Você não informou uma Inscrição Estadual para a Pessoa Jurídica.|Normalmente, apenas Igrejas e "
                     "Associações não possuem Inscrição Estadual.||Caso tenha certeza de que este destinatário não "
                     "possui Inscrição Estadual,|responda Prosseguir."),
                   QStringLiteral("Voltar"), QStringLiteral("F12"), t("Prosseguir sem Inscrição Estadual"), false)
            != RespostaIE::Voltar;
    }
    return true;
}

// One matching CFOP is enough, whether in the header or on a single item. The comparison expects
// the comma form, as in "5,929".
bool temCFOPCupomRelacionado(const NotaEntrada& nota)
{
    const auto cupom = [](const QString& cfop) {
        const QString c = cfop.trimmed();
        return c == QLatin1String("5,929") || c == QLatin1String("6,929");
    };
    if (cupom(nota.botoes.edCFOP))
        return true;
    for (const ItemNF& item : nota.itens) {
        if (cupom(item.CFOP_ITENS))
            return true;
    }
    return false;
}

void avisoChave(NotaEntrada& nota, const QString& texto)
{
    ExibeMsg(texto, t("ATENÇÃO! CFOP 5,929 OU 6,929!"), MsgAviso);
    // The key field is shown and enabled so that the user can fill it in when the caller answers
    // PedirChaveReferenciada.
    nota.cab.chaveReferenciadaVisivel = true;
    nota.cab.chaveReferenciadaHabilitada = true;
}

// The recipient's taxpayer kind and the consumer answer from the IE and the deciding CFOP.
void infereContribuinte(NotaEntrada& nota, ServicosEntradaNF& servicos)
{
    CabecalhoNF& c = nota.cab;
    const bool comIE = !c.inscEstRg.trimmed().isEmpty();
    if (comIE && ehCNPJ(nota)) {
        nota.wizard.SetTipoContribuinte(0);
        // The assistant is synchronised with the note before its answers are changed and applied
        // back to it.
        Sincroniza_Assistente_Com_NF(nota);
        for (const ItemNF& item : nota.itens) {
            if (item.CFOP_ITENS.trimmed() == QLatin1String("5,933")
                || item.CFOP_ITENS.trimmed() == QLatin1String("6,933")) {
                // A single item with one of these two CFOPs makes the recipient a consumer, so the
                // search stops at the first.
                nota.wizard.SetMotivo(0);
                Aplica_Assistente_NaNF(nota, servicos, false);
                nota.tagMotivo = 1;
                break;
            }
        }
        // The first item decides, and the header's CFOP only when there are no items; the
        // suggested one steps in if the result is empty. With no CFOP at all, the assistant's
        // purpose tells whether this is a sale.
        QString cfop = !nota.itens.isEmpty() ? nota.itens.first().CFOP_ITENS.trimmed() : nota.botoes.edCFOP.trimmed();
        if (cfop.isEmpty())
            cfop = nota.botoes.edCFOPSug.trimmed();
        const bool venda
            = cfop.isEmpty() ? Finalidade_Assistente(nota) == QLatin1String("VENDA") : Natureza_E_Venda(cfop);
        // Comes after the item search, so a deciding CFOP that is not a sale overrides the
        // consumer answer with resale. In a sale, the current answer stands.
        if (!venda) {
            nota.wizard.SetMotivo(1);
            Aplica_Assistente_NaNF(nota, servicos, false);
            nota.tagMotivo = 1;
        }
    } else if (Finalidade_Assistente(nota) == QLatin1String("VENDA") && !comIE) {
        // A sale to a recipient without registration is always to a non-contributing consumer: 0
        // in the assistant and 1 in the header are the same answer. A person with a registration
        // reaches neither branch and keeps the current answers.
        nota.wizard.SetTipoContribuinte(1);
        nota.wizard.SetMotivo(0);
        c.indiceMotivo = 1;
    }
}
} // namespace

// The checks run from the referenced key to the recipient's validation, and the first that fails
// ends the click with its own result. Corrections, suggested city and inferred answers made up to
// that point stay in the note.
ResultadoProsseguir ProsseguirParaItensClick(NotaEntrada& nota, ServicosEntradaNF& servicos)
{
    if (nota.bOcupado)
        return ResultadoProsseguir::Ocupado;
    CabecalhoNF& c = nota.cab;
    const bool semChave = c.chaveReferenciada.trimmed().isEmpty();
    if (temCFOPCupomRelacionado(nota) && semChave) {
        avisoChave(nota,
            t("Você selecionou CFOP 5,929 ou 6,929.||É preciso relacionar uma NFC-e,|ou então a Receita (SEFAZ) "
              "REJEITARÁ sua Nota."));
        return ResultadoProsseguir::PedirChaveReferenciada;
    }
    if ((c.finalidadeIndice == 1 || c.finalidadeIndice == 3) && semChave) {
        avisoChave(nota,
            t("Você selecionou a finalidade ") + Texto_Finalidade_NFe(c.finalidadeIndice)
                + t("||É preciso referenciar uma NF-e,|ou então a Receita(SEFAZ) REJEITARÁ sua Nota."));
        return ResultadoProsseguir::PedirChaveReferenciada;
    }
    if (!conferePerguntasIE(nota))
        return ResultadoProsseguir::Voltar;
    // The suggestion applies only while both city code and address are empty, so it does not
    // replace an address being entered. Codigo_Cidade_Saida then derives the city name and state
    // from the code.
    if (c.codigoCidade.trimmed().isEmpty() && c.endereco.trimmed().isEmpty()
        && Config_NF(QStringLiteral("NFE_SUGERIR_CIDADE_DF_GO")).trimmed() == QLatin1String("S")) {
        const QString uf = UF_Empresa(nota);
        if (uf == QLatin1String("DF") || uf == QLatin1String("GO")) {
            c.cep = uf == QLatin1String("DF") ? QStringLiteral("70000-000") : QStringLiteral("74000-000");
            c.codigoCidade = uf == QLatin1String("DF") ? QStringLiteral("5300108") : QStringLiteral("5208707");
            Codigo_Cidade_Saida(nota);
        }
    }
    // A person counts as having no registration even when one is filled in.
    nota.bDestinatarioSemIE = c.inscEstRg.trimmed().isEmpty() || !ehCNPJ(nota);
    infereContribuinte(nota, servicos);
    // Tested again after the inference, and only to raise the flag: a true value set above is not
    // taken back.
    if (c.inscEstRg.trimmed().isEmpty())
        nota.bDestinatarioSemIE = true;
    if (!servicos.validarDestinatario(nota))
        return ResultadoProsseguir::Recusado;

    // The page changes before the CFOP is adjusted, so EscolherDestino is returned with the items
    // page already selected.
    Muda_Pagina(nota, PaginaItens);
    const QString uf = c.estado.trimmed().toUpper();
    c.ufDestinatario = uf;
    // The destination is 0 for the company's own state, 2 for abroad (EX) and 1 for another state.
    nota.wizard.SetOperacaoDest(uf == UF_Empresa(nota) ? 0 : (uf == QLatin1String("EX") ? 2 : 1));
    const QString cfop = nota.botoes.edCFOP.trimmed();
    if (!cfop.isEmpty() && nota.wizard.OperacaoDest != 2) {
        const QChar d = cfop.at(0);
        const bool interestadual = nota.wizard.OperacaoDest == 1;
        // The first digit must match the destination: 1 and 5 are within the state, 2 and 6
        // between states. For a company in GO selling to SP, 5,102 has to move while 6,102 stays;
        // other first digits are left alone.
        const bool muda = (interestadual && (d == QLatin1Char('1') || d == QLatin1Char('5')))
            || (!interestadual && (d == QLatin1Char('2') || d == QLatin1Char('6')));
        if (muda) {
            const QString movido = Ajusta_CFOP_Pela_UF(nota, uf, cfop);
            // An empty result means no CFOP could be settled; edCFOP keeps its old value and the
            // caller is told to ask for the destination.
            if (movido.isEmpty())
                return ResultadoProsseguir::EscolherDestino;
            nota.botoes.edCFOP = movido;
        }
    }
    return ResultadoProsseguir::Itens;
}

} // namespace pellurix::nfe
