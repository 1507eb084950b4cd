/*
 * Builds one NFC-e inside the component from a stored document. Gerar_DataSet loads the document,
 * refuses it when it has no lines or no payment, then fills the note group by group and has the
 * component generate it. The order matters: the payments need the note's total, and contingency
 * overwrites the emission type and needs the issuer's state. During a fill the issuer's settings
 * are read once and shared among the groups. Failures travel as exceptions, and those raised
 * inside a wrapped group carry the name of its routine.
 */
#include "nfce/PreencheNFCe.h"

#include "devices/ApoioImpressoraFiscal.h"
#include "dfe/core/tabelas/Conversao.h"
#include "dfe/core/tabelas/Estados.h"
#include "dfe/core/texto/ChaveAcesso.h"
#include "dfe/core/texto/FusoHorario.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "dfe/nfe/tabelas/ConversaoNFe.h"
#include "nfce/ItensNFCe.h"
#include "nfce/TotaisNFCe.h"
#include "nfce/ValidacoesNFCe.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/fiscal/RegrasFiscais.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shared/texto/Texto.h"
#include "shared/vendas/PagamentosDaVenda.h"

#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QSqlQuery>
#include <algorithm>

namespace pellurix {

using dfe::nfe::TNFe;

namespace {

// Both places are replaced in one pass, so a "%1" inside the message is left as it is.
[[noreturn]] void falha(const char* rotina, const QString& mensagem)
{
    throw Erro(QStringLiteral("Erro ao gerar os dados do NFCe(%1). Informações Técnicas do Erro: %2")
                   .arg(QLatin1String(rotina), mensagem));
}

// Runs one group routine, its failures carrying the routine's name.
template <typename F> void grupo(const char* rotina, F&& f)
{
    try {
        // Even an Erro with blank text, thrown after a message box, leaves here with the routine's
        // name in its text.
        f();
    } catch (const std::exception& e) {
        falha(rotina, QString::fromUtf8(e.what()));
    }
}

// The issuer's values: the branch's CONFIG rows "EMPRESA-...", read in one query (a dozen are needed), each
// trimmed; a missing key reads blank.
QHash<QString, QString> lerValoresEmpresa(const QString& filial)
{
    bool ok = false;
    const int nFilial = filial.toInt(&ok);
    // A branch that is not a number is looked up as -1; the bare conversion result would be 0,
    // which could be taken for a branch code.
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT SECAO_CAMPO, CONTEUDO FROM CONFIG WHERE FILIAL = ? AND "
                                                "SECAO_CAMPO STARTING WITH 'EMPRESA-'"),
        { ok ? nFilial : -1 });
    QHash<QString, QString> valores;
    while (q.next()) {
        const QString chave = q.value(0).toString().trimmed();
        if (!valores.contains(chave)) // a key stored twice: the first row, as a look-up by key reads it
            valores.insert(chave, q.value(1).toString().trimmed());
    }
    return valores;
}

// The result is trimmed, so callers can compare it directly with "S" or "1".
QString silencioso(const char* chave, const QString& filial)
{
    return Le_Config_Filial_Silencioso(QStringLiteral("TXT"), QString::fromLatin1(chave), filial, false).trimmed();
}

// Strict on purpose of its callers: blank text is refused as well, so an optional field must be
// tested for blank before coming here.
int inteiro(const QString& texto, const char* campo)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok)
        throw Erro(QStringLiteral("'%1' is not a valid integer value (%2)").arg(texto, QLatin1String(campo)));
    return n;
}

// Accepts a decimal comma, "5,102" being read as 5.102. Unreadable text gives zero instead of an
// error, unlike inteiro.
Decimal numero(const QString& texto)
{
    QString t = texto.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return Decimal::parse(t).value_or(Decimal());
}

} // namespace

void PreenchedorNFCe::DadosDoNFCeDFX(const DocumentoNFCe& doc, int serie, TNFe& nfe) const
{
    grupo("DadosDoNFCeDFX", [&] {
        bool ok = false;
        auto& ide = nfe.Ide;
        // The first product alone names the operation of the whole note; a note with services only
        // keeps natOp as the model made it.
        if (!doc.produtos.isEmpty()) {
            QString cfop = doc.produtos.first().cfopItens.trimmed();
            cfop.replace(QLatin1Char(','), QLatin1Char('.'));
            // The CFOP is compared as a decimal value, not as text. The name is cut at 60
            // characters first and trimmed after, so the cut cannot leave a blank at the end.
            ide.natOp = Consulta_Valor_SQL(QStringLiteral("SELECT NOME FROM NAT_OPER WHERE CODIGO_NATUREZA = ?"),
                { QVariant::fromValue(numero(cfop)) })
                            .toString()
                            .left(60)
                            .trimmed();
        }
        // 65 is the model code of the NFC-e; the NF-e is 55.
        ide.mod = 65;
        ide.serie = serie;
        ide.nNF = doc.numero;
        ide.cNF = 0; // drawn by the writer
        // The note is dated by the issuer's state's clock, not by the workstation's (the component writes the
        // state's offset after it).
        const QString uf = valoresEmpresa().value(QStringLiteral("EMPRESA-UF"));
        // One reading of the clock serves the three fields below, so they cannot differ from one
        // another.
        const QDateTime agora = dfe::HoraNaUF(plataforma::agora(), uf);
        ide.dEmi = agora;
        ide.dSaiEnt = agora;
        ide.hSaiEnt = agora;
        ide.tpNF = dfe::StrToTpNF(ok, QStringLiteral("1"));
        ide.cUF = dfe::UFtoCUF(uf);
        // A blank or non-numeric city code stops the fill here.
        ide.cMunFG = inteiro(silencioso("Empresa-Cidade-Codigo", m_filial), "cMunFG");
        ide.finNFe = dfe::nfe::StrToFinNFe(ok, QStringLiteral("1"));
        ide.tpImp = dfe::StrToTpImp(ok, QStringLiteral("4"));
        ide.indFinal = dfe::StrToConsumidorFinal(ok, QStringLiteral("1"));
        // Freight above zero marks a home delivery (4); otherwise the buyer was present (1).
        ide.indPres
            = dfe::StrToPresencaComprador(ok, doc.frete > Decimal(0) ? QStringLiteral("4") : QStringLiteral("1"));
        // Starts as normal emission; DadosContingenciaDFX replaces it afterwards when the note is
        // issued offline.
        ide.tpEmis = dfe::StrToTpEmis(ok, QStringLiteral("1"));
        ide.verProc = versaoPrograma().sVersaoSistema.left(20);
        const QString contabilidade = silencioso("NOTA_FISCAL_CNPJ_CONTABILIDADE", m_filial)
                                          .remove(QLatin1Char('.'))
                                          .remove(QLatin1Char('-'))
                                          .remove(QLatin1Char('/'));
        // A blank setting must add no entry, since New() would leave an empty one in the list of
        // those authorised to fetch the XML.
        if (!contabilidade.isEmpty())
            nfe.autXML.New().CNPJCPF = contabilidade;
    });
}

// Fills the issuer from the branch's settings and validates it at the end, once the whole group is
// in place. The postal code and the city code must be numbers, so a blank in either stops the
// fill.
void PreenchedorNFCe::DadosDoEmitenteDFX(TNFe& nfe) const
{
    grupo("DadosDoEmitenteDFX", [&] {
        bool ok = false;
        auto& emitente = nfe.Emit;
        const QHash<QString, QString> valores = valoresEmpresa();
        // A missing key gives a blank string. The look-up is case-sensitive, so the keys must be
        // written here just as they are stored.
        const auto empresa = [&](const char* chave) { return valores.value(QString::fromLatin1(chave)); };
        // An alphanumeric CNPJ keeps its letters: they go into the access key and the QR code.
        emitente.CNPJCPF = dfe::DocumentoSemMascara(empresa("EMPRESA-CGC"));
        emitente.IE = Somente_Digitos(empresa("EMPRESA-INSC_ESTADUAL"));
        emitente.xNome = empresa("EMPRESA-NOME");
        emitente.xFant = empresa("EMPRESA-NOME_FANTASIA");
        auto& e = emitente.EnderEmit;
        e.fone = Somente_Digitos(empresa("EMPRESA-TELEFONE1"));
        e.CEP = inteiro(Somente_Digitos(empresa("EMPRESA-CEP")), "EMPRESA-CEP");
        e.xLgr = empresa("EMPRESA-ENDERECO");
        e.nro = empresa("EMPRESA-NUMERO");
        // The address number is a required field, so an address without one goes out with "0".
        if (e.nro.isEmpty())
            e.nro = QStringLiteral("0");
        e.xCpl = empresa("EMPRESA-COMPLEMENTO");
        e.xBairro = empresa("EMPRESA-BAIRRO");
        e.cMun = inteiro(empresa("EMPRESA-CIDADE-CODIGO"), "EMPRESA-CIDADE-CODIGO");
        e.xMun = empresa("EMPRESA-CIDADE");
        e.UF = empresa("EMPRESA-UF");
        // 1058 is Brazil in the Central Bank's country table.
        e.cPais = 1058;
        e.xPais = QStringLiteral("BRASIL");
        emitente.CRT = dfe::StrToCRT(ok,
            Le_Config_Filial(QStringLiteral("TXT"), QStringLiteral("Nota_Fiscal_Eletronica_CRT"), m_filial).trimmed());
        if (!Valida_Dados_Emitente(emitente))
            throw Erro(QStringLiteral("Erro na valicação: ValidaDadosEmitente"));
    });
}

// Fills the consumer, who may be unidentified. It may ask the operator for a CPF or CNPJ, and it
// writes the answer back into doc, which is why doc is not const here.
void PreenchedorNFCe::DadosDoDestinatarioDFX(DocumentoNFCe& doc, bool contingencia, TNFe& nfe) const
{
    grupo("DadosDoDestinatarioDFX", [&] {
        bool ok = false;
        DestinatarioNFCe& r = doc.destinatario;
        auto& dest = nfe.Dest;
        QString documento = dfe::DocumentoSemMascara(r.cgcCpf);
        QString nome = nfe.Ide.tpAmb == dfe::TdfxTipoAmbiente::taHomologacao
            ? QStringLiteral("NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL")
            : r.nome;
        // Keeps the name from 11 characters of document upwards: a CPF (11) and a CNPJ (14) keep
        // it, while a blank or an 8-character document drops it.
        if (documento.size() != 11 && documento.size() < 12)
            nome.clear();
        dest.xNome = nome;
        // The question is put when three things hold together: no document is known, the note is
        // not for contingency, and the branch is set to ask.
        if (documento.isEmpty() && !contingencia
            && silencioso("NOTA_FISCAL_CONSUMIDOR-PERGUNTAR_SEMPRE_CPF_NA_NOTA", m_filial) == QStringLiteral("S")) {
            QString resposta;
            Pergunta_CPF_CNPJ_No_Cupom(doc.chave, QStringLiteral("VEN_NF"), QStringLiteral("CGC_CPF"), resposta);
            documento = dfe::DocumentoSemMascara(resposta);
            r.cgcCpf = resposta;
        }
        dest.CNPJCPF = documento;
        auto& e = dest.EnderDest;
        // The stored number is used when the six parts are present. With number 120 but no
        // district, nro goes out as "0", while the other parts are still copied as they are.
        const bool completo = !r.endereco.isEmpty() && !r.numero.isEmpty() && !r.bairro.isEmpty()
            && !r.codigoCidade.isEmpty() && !r.cidade.isEmpty() && !r.estado.isEmpty();
        e.xLgr = r.endereco;
        e.nro = completo ? r.numero : QStringLiteral("0");
        e.xCpl = r.complemento;
        e.xBairro = r.bairro;
        // A consumer without a city code is accepted: the test keeps inteiro from refusing the
        // blank, and cMun stays as the model made it. The postal code below is treated the same
        // way.
        if (!r.codigoCidade.isEmpty())
            e.cMun = inteiro(r.codigoCidade, "CODIGO_CIDADE");
        e.xMun = r.cidade;
        const QString cep = Somente_Digitos(r.cep);
        if (!cep.isEmpty())
            e.CEP = inteiro(cep, "CEP_CLI");
        e.UF = r.estado;
        e.fone = Somente_Digitos(r.fone);
        e.cPais = 1058;
        e.xPais = QStringLiteral("BRASIL");
        // 9 is a recipient who is not an ICMS taxpayer, the case of a final consumer.
        dest.indIEDest = dfe::StrToindIEDest(ok, QStringLiteral("9"));

        // The name checked is the stored one, not dest.xNome, which may have been cleared or
        // replaced by the test-environment text.
        if (!documento.isEmpty() && !Confirma_Nome_Sem_CPF(r.nome, documento))
            throw Erro(QString());
        // Runs after the group is filled, because the checks read dest. The first one that fails
        // ends the chain, so the later ones are not run.
        if (!Valida_Identificacao_Consumidor(documento, dest, dest.xNome)
            || !Valida_Endereco_Consumidor(documento, dest, dest.xNome) || !Valida_Municipio_UF(dest))
            throw Erro(QString());
    });
}

// Writes one payment entry per stored line, with the amounts and the change adjusted to the note's
// total. The total must already be in nfe, so this runs after PreencheTotaisNFCe.
void PreenchedorNFCe::DadosPagamentoDFX(const DocumentoNFCe& doc, TNFe& nfe) const
{
    grupo("DadosPagamentoDFX", [&] {
        bool ok = false;
        const QString bandeiras = plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("bandeiras.ini"));
        const bool temBandeiras = QFileInfo::exists(bandeiras);
        // Keeps the order of doc.pagamentos, because the adjusted values are matched to the lines
        // by index below.
        QList<Decimal> linhas;
        for (const PagamentoNFCe& p : doc.pagamentos)
            linhas << p.valor;
        // In the Federal District the cash line already holds the cash less the change: the note then states none
        // (a change beside payments that only reach the total is refused, 869).
        const PagamentosDaVenda pagamentos
            = Pagamentos_Seguem_O_Total(linhas, doc.troco, nfe.Total.ICMSTot.vNF.valor());
        for (qsizetype i = 0; i < doc.pagamentos.size(); ++i) {
            const PagamentoNFCe& p = doc.pagamentos[i];
            // A line the returned goods took whole is no payment of this note.
            if (pagamentos.valores[i].isZero() && !p.valor.isZero())
                continue;
            auto& det = nfe.pag.New();
            // Lower case serves the comparisons and the key in bandeiras.ini; xPag keeps the text
            // as stored.
            const QString natureza = p.natureza.toLower();
            const QString tPag = Forma_Pagamento_Natureza(natureza);
            det.tPag = dfe::StrToFormaPagamento(ok, tPag);
            // 99 means "other", a form of payment that has to be described in words.
            if (tPag == QStringLiteral("99"))
                det.xPag = p.natureza;
            // 2 states that the payment was not integrated with the sales system, as with a
            // stand-alone card terminal.
            if (natureza == QStringLiteral("cartao cre") || natureza == QStringLiteral("cartao deb")
                || natureza == QStringLiteral("pix"))
                det.tpIntegra = dfe::StrTotpIntegra(ok, QStringLiteral("2"));
            // 03 is credit card and 04 debit card. Without bandeiras.ini the card details are left
            // out altogether.
            if (temBandeiras && (tPag == QStringLiteral("03") || tPag == QStringLiteral("04"))) {
                det.CNPJ = dfe::DocumentoSemMascara(silencioso("EMPRESA-CGC", m_filial));
                const QString bandeira = Le_Valor_Ini(bandeiras, QStringLiteral("BANDEIRAS"), natureza).trimmed();
                // A payment with no entry in the file falls back to brand code 01.
                det.tBand = dfe::StrToBandeiraCartao(ok, bandeira.isEmpty() ? QStringLiteral("01") : bandeira);
            }
            det.vPag = pagamentos.valores[i];
        }
        nfe.pag.vTroco = pagamentos.troco;
    });
}

// Joins the tax text, the customer's remarks and the two footers, parted by semicolons. With tax
// text "T", remark "A" and footers "R1" and "R2" the result is "TA;;R1;R2;".
void PreenchedorNFCe::DadosOBSDFX(const DocumentoNFCe& doc, const QString& tributos, TNFe& nfe) const
{
    grupo("DadosOBSDFX", [&] {
        QString texto = tributos;
        for (const QString& obs : doc.destinatario.obs)
            if (!obs.trimmed().isEmpty())
                texto += obs.trimmed() + QLatin1Char(';');
        const QString rodape1
            = Le_Config_Filial(QStringLiteral("TXT"), QStringLiteral("Imp_Fiscal-Rodape_1"), m_filial);
        // The leading semicolon parts the footer from a tax text that may not end with one of its
        // own.
        if (!rodape1.isEmpty())
            texto += QLatin1Char(';') + rodape1 + QLatin1Char(';');
        const QString rodape2
            = Le_Config_Filial(QStringLiteral("TXT"), QStringLiteral("Imp_Fiscal-Rodape_2"), m_filial);
        if (!rodape2.isEmpty())
            texto += rodape2 + QLatin1Char(';');
        // When nothing was gathered the field is left untouched.
        if (!texto.trimmed().isEmpty())
            nfe.InfAdic.infCpl = texto.trimmed();
    });
}

void PreenchedorNFCe::DadosResponsavelTecnicoDFX(TNFe& nfe) const
{
    grupo("DadosResponsavelTecnicoDFX", [&] {
        auto& r = nfe.infRespTec;
        r.CNPJ = silencioso("CNPJ_RESPONSAVEL_TECNICO", m_filial);
        r.xContato = silencioso("NOME_CONTATO_RESPONSAVEL_TECNICO", m_filial);
        r.email = silencioso("EMAIL_RESPONSAVEL_TECNICO", m_filial);
        r.fone = silencioso("TELEFONE_RESPONSAVEL_TECNICO", m_filial);
        // The identifier must be a number: once this group is switched on, leaving the setting
        // blank stops the fill.
        r.idCSRT = inteiro(silencioso("IDCSRT_RESPONSAVEL_TECNICO", m_filial), "IDCSRT_RESPONSAVEL_TECNICO");
    });
}

// Turns a note already filled into an offline one. It must run after DadosDoNFCeDFX, whose
// emission type it replaces, and after DadosDoEmitenteDFX, which supplies the state.
void PreenchedorNFCe::DadosContingenciaDFX(TNFe& nfe)
{
    grupo("DadosContingenciaDFX", [&] {
        bool ok = false;
        // 9 is the NFC-e's offline contingency.
        nfe.Ide.tpEmis = dfe::StrToTpEmis(ok, QStringLiteral("9"));
        nfe.Ide.xJust = QStringLiteral("Documento emitido em contingencia por falta de conexao");
        // Uses the clock of the issuer's state, as the issue date does, so the two times can be
        // compared.
        nfe.Ide.dhCont = dfe::HoraNaUF(plataforma::agora(), nfe.Emit.EnderEmit.UF);
    });
}

// Outside a fill it reads the database at every call; during a fill the first call reads and the
// later ones get a copy of the same values.
QHash<QString, QString> PreenchedorNFCe::valoresEmpresa() const
{
    if (!m_preenchendo)
        return lerValoresEmpresa(m_filial);
    // The optional tells "not read yet" from "read and found empty", so a branch without rows is
    // not queried again by each group.
    if (!m_empresaDoPreenchimento)
        m_empresaDoPreenchimento = lerValoresEmpresa(m_filial);
    return *m_empresaDoPreenchimento;
}

// Gives the customer code of the last document that passed the opening checks, and nothing for a
// different key. A later failure in a group does not withdraw it.
std::optional<int> PreenchedorNFCe::clientePreenchido(int chave) const
{
    // Zero is the mark for "no document filled", so it must not match as a key.
    if (chave <= 0 || chave != m_chavePreenchida)
        return std::nullopt;
    return m_clientePreenchido;
}

// Returns true or throws; there is no false result. The refusals come before the component is
// touched, so a document refused there leaves the component's earlier notes in place.
bool PreenchedorNFCe::Gerar_DataSet(dfe::nfe::TDfxNFe& componente, int chave, bool contingencia)
{
    // The issuer's rows are read once per fill (by the first group that needs them); the next fill reads them again.
    m_preenchendo = true;
    // The guard also runs when a group throws; otherwise the next fill would reuse old issuer
    // values.
    const auto esquecer = qScopeGuard([this] {
        m_preenchendo = false;
        m_empresaDoPreenchimento.reset();
    });
    DocumentoNFCe doc;
    // Cleared before loading, so a failed load or a refusal does not leave the previous document's
    // customer available.
    m_chavePreenchida = 0;
    try {
        doc = Carrega_Documento_NFCe(chave, m_filial);
    } catch (const std::exception& e) {
        // Passes the loader's text on unchanged, but as an Erro whatever the original type was.
        throw Erro(QString::fromUtf8(e.what()));
    }
    // A note lists what was sold: a document without lines (its sale's lines all went back before it was made) is
    // refused here, before anything is signed, sent or stored in contingency.
    if (doc.produtos.isEmpty() && doc.servicos.isEmpty()) {
        ExibeMsg(QStringLiteral("A NFC-e nº %1 não tem itens (os do pedido foram devolvidos ou excluídos): a nota "
                                "não foi emitida.")
                     .arg(doc.numero),
            QStringLiteral("NFC-e sem itens"), MsgErro);
        throw Erro(QString());
    }
    // A note must state how it was paid; refused here, before any number is taken, instead of by the authority.
    if (doc.pagamentos.isEmpty()) {
        ExibeMsg(QStringLiteral("O pedido não tem forma de pagamento gravada. Grave o pagamento do pedido antes de "
                                "emitir a NFC-e."),
            QStringLiteral("NFC-e sem pagamento"), MsgErro);
        throw Erro(QString());
    }
    m_chavePreenchida = chave;
    m_clientePreenchido = doc.codigoCliente;
    // The component then holds this note alone, so routines that take its first note find this
    // one.
    componente.NotasFiscais().Clear();
    TNFe& nfe = componente.NotasFiscais().Add().NFe;
    // Non-digits are dropped, so "Serie 1" gives 1; a setting without digits throws.
    const int serie = inteiro(Somente_Digitos(Le_Config_Filial(
                                  QStringLiteral("TXT"), QStringLiteral("NOTA_FISCAL_CONSUMIDOR_SERIENF"), m_filial)
                                                  .trimmed()),
        "NOTA_FISCAL_CONSUMIDOR_SERIENF");
    DadosDoNFCeDFX(doc, serie, nfe);
    DadosDoEmitenteDFX(nfe);
    DadosDoDestinatarioDFX(doc, contingencia, nfe);
    const ConfiguracaoItensNFCe cfg = Le_Configuracao_Itens_NFCe(m_filial);
    // The ICMS sums gathered while the items are written are handed to the totals further down.
    const SomasItensNFCe somas = DadosDoItemDFX(doc, cfg, nfe);
    DadosDoItemServicoDFX(doc, cfg, nfe);

    DocumentoTotalNFCe totais;
    totais.itens = LinhasTotalNFCe(doc, cfg.item);
    for (const ServicoDocumentoNFCe& s : doc.servicos) {
        const DivisaoParceiro d = Divide_Comissao_Parceiro(s.tecnico, s.valorTotal, cfg);
        // When the service is shared with a partner, just the issuer's part enters the totals: a
        // service of 100.00 with an issuer's part of 70.00 counts as 70.00.
        totais.servicos << ServicoTotalNFCe { d.aplica ? d.parteEmissor : s.valorTotal, s.aliquotaIss };
    }
    totais.frete = doc.frete;
    totais.acrescimo = doc.acrescimo;
    totais.descontoTotal = doc.descontoTotal;
    // Adds the amounts as stored; the adjustment to the note's total comes later, in
    // DadosPagamentoDFX.
    for (const PagamentoNFCe& p : doc.pagamentos)
        totais.pagamentos += p.valor;
    totais.somaIcms = somas.vICMS;
    totais.somaIcmsDeson = somas.vICMSDeson;
    totais.crt = cfg.item.crt;
    totais.cnpjEmpresa = silencioso("EMPRESA-CGC", m_filial);
    totais.aliquotasTributos = cfg.aliquotasTributos;
    // PreencheTotaisNFCe is called through grupo here so that its failures are labelled like those
    // of the other groups. It sets the total that the payments are then fitted to.
    grupo("DadosTotalizadoresDFX", [&] { PreencheTotaisNFCe(totais, nfe); });

    DadosPagamentoDFX(doc, nfe);
    // The approximate tax text is worked out from the same lines and services that made the
    // totals, so both rest on the same amounts.
    DadosOBSDFX(doc,
        Texto_Tributos_Aproximados(
            Tributos_Aproximados_Total(totais.itens, totais.servicos, cfg.aliquotasTributos), cfg.aliquotasTributos),
        nfe);
    if (silencioso("ENVIA_RESPONSAVEL_TECNICO", m_filial) == QStringLiteral("1"))
        DadosResponsavelTecnicoDFX(nfe);
    // Comes after the other groups because it overrides the normal emission type set at the start.
    if (contingencia)
        DadosContingenciaDFX(nfe);
    // Last step: a group changed after this call would no longer match what was generated.
    componente.NotasFiscais().GerarNFe();
    return true;
}

} // namespace pellurix
