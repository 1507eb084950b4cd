/*
 * Works out everything the document e-mail screen needs from its heading and its sale.
 * Prepara_Documento_Email comes first: it finds the kind and number in the heading, then the
 * sale's key, the texts and the client. The DocumentoEmail it returns feeds the functions for the
 * attachment's number and path, the subject, the body and the warning boxes. Numero_Anexo_Email
 * gives the number those later calls take as a parameter. Texts and names come from the
 * configuration, the sale's tables and the logged user's row.
 */
#include "email/DocumentoEmail.h"

#include "email/AjustesEmail.h"
#include "email/ContaEmail.h"
#include "platform/Caminhos.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/impressao/LayoutVenda.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Acentos.h"
#include "shared/texto/Texto.h"

#include <QSqlQuery>

namespace pellurix::email {

namespace {

// Texts for one kind of document. They are UTF-8 literals with accents, so they must be read with
// fromUtf8 and not fromLatin1. An empty prefix means the file name is the number alone.
struct LinhaTipo {
    TipoDocumentoEmail tipo;
    const char* descricao;
    const char* descricaoMensagem;
    const char* prefixo;
    const char* titulo;
};

// The kinds other than the order, whose names come from the configuration.
const LinhaTipo kTipos[] = {
    { TipoDocumentoEmail::CarnePedido, "Carnê Pedido", "do Carnê pedido", "CN_",
        "Enviar Carnê via e-mail (F_DI_VenEmail)" },
    { TipoDocumentoEmail::Carne, "Carnê", "do Carnê", "", "Enviar Carnê via e-mail (F_DI_VenEmail)" },
    { TipoDocumentoEmail::NotasPedido, "NP Pedido", "da NP pedido", "NP_",
        "Enviar Notas promissórias via e-mail (F_DI_VenEmail)" },
    { TipoDocumentoEmail::NotaPromissoria, "Nota Promissória", "da Nota Promissória", "",
        "Enviar Nota promissória via e-mail (F_DI_VenEmail)" },
    { TipoDocumentoEmail::OrdemServico, "Ordem de serviço", "da O.S.", "OS_",
        "Enviar Ordem de serviço via e-mail (F_DI_VenEmail)" },
    { TipoDocumentoEmail::Relatorio, "Relatório", "do relatório", "Rel",
        "Enviar relatório via e-mail (F_DI_VenEmail)" },
};

// The value comes back trimmed, so a setting holding only blanks counts as empty in the isEmpty
// tests of the callers.
QString config(const char* chave)
{
    return aparar(Le_Config_Silencioso(QStringLiteral("TXT"), QString::fromLatin1(chave), false));
}

// When the call leaves the value unset the answer is empty text, which toInt turns into 0; the
// callers take key 0 as "no sale".
QString campo(const TIDDocVenda& documento, const char* coluna)
{
    QString valor;
    Campo_Documento_Venda(documento, QString::fromLatin1(coluna), valor);
    return aparar(valor);
}

// The order's or quote's printed name: its first letter as configured, the next twenty in lower case.
QString nomePedido(const QString& tipoDoc)
{
    const bool orcamento = tipoDoc == QLatin1String("ORC");
    QString nome = config(orcamento ? "Pedido-NomeImpreOrcamento" : "Pedido-NomeImprePedido");
    if (nome.isEmpty())
        nome = Rotulo_Documento_Venda(orcamento ? QStringLiteral("ORC") : QStringLiteral("PED"));
    // At most 21 characters stay, and only the first keeps its case: "PEDIDO DE VENDA" becomes
    // "Pedido de venda".
    return nome.left(1) + nome.mid(1, 20).toLower();
}

bool temChaveDaVenda(TipoDocumentoEmail tipo)
{
    // The order's notes and booklet belong to the sale the opener names, as the order itself does.
    return tipo == TipoDocumentoEmail::Pedido || tipo == TipoDocumentoEmail::OrdemServico
        || tipo == TipoDocumentoEmail::NotasPedido || tipo == TipoDocumentoEmail::CarnePedido;
}

QString valor(const QSqlQuery& q, int coluna)
{
    return aparar(q.value(coluna).toString());
}

} // namespace

// The first match wins, so the longer names are tried before the words they contain: "carnê
// pedido" before "carnê", and both it and "np pedido" before the bare "pedido". Changing the order
// would turn an order's booklet into a single instalment or a plain order.
TipoDocumentoEmail Tipo_Documento_Email(const QString& cabecalho)
{
    const QString c = cabecalho.toLower();
    const auto tem = [&c](const char* texto) { return c.contains(QString::fromUtf8(texto)); };
    // A report's title may hold any word of the table ("Pedidos por cliente"): the heading's start decides.
    if (c.trimmed().startsWith(QString::fromUtf8("relatório:")))
        return TipoDocumentoEmail::Relatorio;
    // The spelling without the accent counts only with its colon: "Carne Pedido: PED01-77" matches
    // here, while "Carne: 77/1" goes on to the next test.
    if (tem("carnê pedido") || tem("carne pedido:"))
        return TipoDocumentoEmail::CarnePedido;
    if (tem("carnê") || tem("carne:"))
        return TipoDocumentoEmail::Carne;
    if (tem("np pedido"))
        return TipoDocumentoEmail::NotasPedido;
    if (tem("promissória"))
        return TipoDocumentoEmail::NotaPromissoria;
    if (tem("o.s."))
        return TipoDocumentoEmail::OrdemServico;
    if (tem("pedido"))
        return TipoDocumentoEmail::Pedido;
    if (tem("relatório:"))
        return TipoDocumentoEmail::Relatorio;
    // A heading that names no kind, such as ": PED01-55", is an order.
    return TipoDocumentoEmail::Pedido;
}

QString Numero_Documento_Email(const QString& cabecalho)
{
    // The 17 characters are counted before the blanks go, so a blank after the colon uses one of
    // them: "Carne Pedido: PED01-77" gives "PED01-77". Without a colon indexOf answers -1, the cut
    // starts at 0 and the heading's own first characters are taken.
    return cabecalho.mid(cabecalho.indexOf(QLatin1Char(':')) + 1, 17).remove(QLatin1Char(' '));
}

DocumentoEmail Prepara_Documento_Email(const TIDDocVenda& documento, const QString& cabecalho)
{
    DocumentoEmail d;
    d.documento = documento;
    d.tipo = Tipo_Documento_Email(cabecalho);
    d.numero = d.tipo == TipoDocumentoEmail::Relatorio ? QStringLiteral("0") : Numero_Documento_Email(cabecalho);
    // Must run before the texts are chosen, because nomePedido needs tipoDoc to tell a quote from
    // an order. For the other kinds the key stays 0 and tipoDoc empty.
    if (temChaveDaVenda(d.tipo)) {
        d.chave = campo(documento, "CHAVE_TABELA").toInt();
        d.tipoDoc = campo(documento, "TIPO_DOC");
    }
    if (d.tipo == TipoDocumentoEmail::Pedido) {
        const QString nome = nomePedido(d.tipoDoc);
        d.descricao = nome;
        d.descricaoMensagem = QStringLiteral("do ") + nome;
        d.prefixo = QStringLiteral("PD_");
        d.tituloJanela = QStringLiteral("Enviar Pedido/Orçamento via e-mail (F_DI_VenEmail)");
    } else {
        // Each kind but the order has one row in the table; a new kind without a row would leave
        // these four texts empty.
        for (const LinhaTipo& l : kTipos) {
            if (l.tipo != d.tipo)
                continue;
            d.descricao = QString::fromUtf8(l.descricao);
            d.descricaoMensagem = QString::fromUtf8(l.descricaoMensagem);
            d.prefixo = QString::fromUtf8(l.prefixo);
            d.tituloJanela = QString::fromUtf8(l.titulo);
        }
    }
    switch (d.tipo) {
    case TipoDocumentoEmail::NotaPromissoria:
    case TipoDocumentoEmail::Carne: {
        // A single instalment is known by its duplicate number, so its client comes from DUP_REC
        // and not from the sale the screen was opened with. Only the first row is read, and with
        // no row the client stays empty.
        QSqlQuery q = Executa_Select(
            QStringLiteral("SELECT CODIGO_CLIENTE, CHAVE_TABELA_VENDA FROM DUP_REC WHERE NUMERO_DUPLIC = ?"),
            { d.numero });
        if (q.next()) {
            d.cliente = valor(q, 0);
            // An instalment reprinted without its sale is printed from the sale it belongs to.
            if (campo(documento, "CHAVE_TABELA").toInt() == 0 && q.value(1).toInt() != 0)
                d.documento = Monta_IDDocVenda(valor(q, 1));
        }
        break;
    }
    case TipoDocumentoEmail::Relatorio:
        d.cliente = QStringLiteral("0");
        break;
    default:
        // The remaining kinds belong to the sale itself, which already carries its client.
        d.cliente = campo(documento, "CODIGO_CLIENTE");
        break;
    }
    return d;
}

QStringList Destinatarios_Cliente(const QString& codigoCliente)
{
    bool numero = false;
    const qlonglong codigo = codigoCliente.trimmed().toLongLong(&numero);
    // An empty or non-numeric code ends here without a query. The "0" of a report is a number, so
    // it does go to the table.
    if (!numero)
        return {};
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT EMAIL1, EMAIL2 FROM CLIENTES WHERE CODIGO_CLIENTE = ?"), { codigo });
    QStringList enderecos;
    if (q.next()) {
        for (int i = 0; i < 2; ++i) {
            if (!valor(q, i).isEmpty())
                enderecos << valor(q, i);
        }
    }
    return enderecos;
}

QString Numero_Relatorio_Email(const QDateTime& agora)
{
    // In Qt's format "MM" is the month and "mm" the minute, so the case matters: 7 March at
    // 14:05:09 gives "07030509".
    return agora.toString(QStringLiteral("ddMMmmss"));
}

// A report's number depends on the moment given, so two calls at different seconds differ. The
// caller has to keep one result and use it for the file, the subject and the boxes alike.
QString Numero_Anexo_Email(const DocumentoEmail& d, const QDateTime& agora)
{
    switch (d.tipo) {
    case TipoDocumentoEmail::Relatorio:
        return Numero_Relatorio_Email(agora);
    case TipoDocumentoEmail::NotaPromissoria:
    case TipoDocumentoEmail::NotasPedido:
    case TipoDocumentoEmail::Carne:
    case TipoDocumentoEmail::CarnePedido:
        return Troca_Barras_Por_Hifen(d.numero);
    default:
        return d.numero;
    }
}

QString Numero_Arquivo_Email(const QString& numero)
{
    QString seguro;
    // Bars and accents are replaced before the filter, since a bar or an accented letter that
    // reached it would be dropped. For example "77/1 A" becomes "77-1A".
    for (const QChar c : Substitui_Acentos(Troca_Barras_Por_Hifen(numero))) {
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-' || u == u'_')
            seguro += c;
    }
    return seguro;
}

QString Pasta_Enviados_Local()
{
    // sPastaSistema must already end with its separator, because the folder name is joined
    // straight to it. The folder is created before its path is turned into the file system's form.
    const QString pasta = sessao().sPastaSistema + QStringLiteral("Enviados\\");
    plataforma::criarPastas(pasta);
    return plataforma::caminhoLocal(pasta);
}

QString Arquivo_Anexo_Email(const DocumentoEmail& d, const QString& numero, const QString& formato)
{
    QString nome = d.prefixo + Numero_Arquivo_Email(numero);
    // Possible only for the kinds without a prefix, when the number has no character left after
    // the filter. The underscore keeps the file from being named by its extension alone.
    if (nome.isEmpty())
        nome = QStringLiteral("_");
    QString pasta = Pasta_Enviados_Local();
    // The separator is added only when the folder lacks it, so an order's booklet 77-1 ends in
    // "/CN_77-1.PDF".
    if (!pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    return pasta + nome + QLatin1Char('.') + formato;
}

const QStringList& Formatos_Anexo_Email()
{
    // Built on the first call and kept until the program ends, so the reference stays valid for
    // the caller.
    static const QStringList formatos
        = { QStringLiteral("PDF"), QStringLiteral("RTF"), QStringLiteral("XLS"), QStringLiteral("JPG") };
    return formatos;
}

QString Assunto_Documento_Email(const DocumentoEmail& d, const QString& numero)
{
    return d.descricao + QStringLiteral(" Nr: ") + numero + QStringLiteral(" - ") + config("EMPRESA-NOME_FANTASIA");
}

QStringList Corpo_Documento_Email(const DocumentoEmail& d)
{
    QString cliente;
    QString fantasia;
    // Without a sale key, or without its row, both names stay empty and still take their two lines
    // under "A/C:".
    if (d.chave != 0) {
        QSqlQuery q = Executa_Select(
            QStringLiteral("SELECT CLIENTE, NOME_FANTASIA FROM VEN_ORCA WHERE CHAVE_TABELA = ?"), { d.chave });
        if (q.next()) {
            cliente = valor(q, 0);
            fantasia = valor(q, 1);
        }
    }
    QString usuario;
    QString celular;
    {
        QSqlQuery q = Executa_Select(
            QStringLiteral("SELECT NOME, CELULAR FROM FUNCIONA WHERE CODIGO = ?"), { sessao().iCodigoUsuario });
        if (q.next()) {
            usuario = valor(q, 0);
            celular = valor(q, 1);
        }
    }
    QString endereco = config("EMPRESA-ENDERECO");
    const QString numero = config("EMPRESA-NUMERO");
    // A number of "0" counts as no number. With number 10 and complement SALA 2 the line reads
    // "RUA A, NR 10 - SALA 2"; with "0" it reads "RUA A - SALA 2".
    if (!numero.isEmpty() && numero != QLatin1String("0"))
        endereco += QStringLiteral(", NR ") + numero;
    const QString complemento = config("EMPRESA-COMPLEMENTO");
    if (!complemento.isEmpty())
        endereco += QStringLiteral(" - ") + complemento;

    // Each entry is one line even when its value is empty, so the signature keeps its layout
    // whatever is missing from the settings.
    QStringList linhas = {
        QStringLiteral("A/C:"),
        cliente,
        fantasia,
        QString(),
        QStringLiteral("Prezado cliente;"),
        QString(),
        QStringLiteral("Conforme combinado, segue em anexo, um espelho do seu ")
            + (d.tipoDoc == QLatin1String("PED") ? QStringLiteral("Pedido de compra") : QStringLiteral("Orçamento")),
        QString(),
        QStringLiteral("Atenciosamente;"),
        usuario + QStringLiteral(" - FONE: ") + celular,
        config("EMPRESA-NOME"),
        config("EMPRESA-NOME_FANTASIA"),
        QStringLiteral("FONES: ") + config("EMPRESA-TELEFONE1") + QStringLiteral(" / ") + config("EMPRESA-TELEFONE2"),
        QStringLiteral("FAX: ") + config("EMPRESA-FAX"),
        endereco,
        config("EMPRESA-BAIRRO"),
        config("EMPRESA-CIDADE") + QStringLiteral(" - ") + config("EMPRESA-UF"),
        QStringLiteral("CEP: ") + config("EMPRESA-CEP"),
        QStringLiteral("Emails:"),
    };
    // The account's user closes the signature unless it contains one of the listed words. It is in
    // upper case here and contains minds the case, so the words must be in upper case too; one
    // match is enough to hide it.
    const QString conta1 = aparar(Conteudo_Armazenado(kChaveSmtpUsuario)).toUpper();
    bool oculta = false;
    for (const QString& palavra : Palavras_Oculta_Conta_Assinatura())
        oculta = oculta || conta1.contains(palavra);
    if (!oculta)
        linhas << conta1;
    return linhas;
}

QString Junta_Destinatarios(const QStringList& linhas)
{
    QStringList r;
    for (const QString& linha : linhas) {
        // Only blank lines before the first filled one are skipped. A later blank line leaves an
        // empty entry: "", "a", "", "b" gives "a;;b".
        if (r.isEmpty() && linha.trimmed().isEmpty())
            continue;
        r << linha.trimmed();
    }
    return r.join(QLatin1Char(';'));
}

bool Pergunta_Remover_Acentos(const QString& destinatarios)
{
    const QString d = destinatarios.toUpper();
    bool webmail = false;
    // The whole list is searched at once, so a single recipient at one of the domains is enough
    // for the question. With none the answer is false and no box opens.
    for (const QString& dominio : Dominios_Sem_Acento())
        webmail = webmail || d.contains(dominio);
    if (!webmail)
        return false;
    return ExibeMsg(QStringLiteral("Percebo que você deseja enviar para emails do HOTMAIL, |este provedor de email, as "
                                   "vezes mostra os acentos de forma |ilegível e neste caso é mais interessante ficar "
                                   "sem acentos do |que ficar ilegível com caracteres estranhos.||Deseja que o sistema "
                                   "remova todos acentos do assunto e |também da mensagem ?"),
               QStringLiteral("REMOVER ACENTOS"), MsgPergunta)
        == RespSim;
}

void Avisa_Anexo_Nao_Gerado(const DocumentoEmail& d, const QString& numero, bool aoEnviar)
{
    // Before its file is made a report only has the placeholder "0", so the number is left out of
    // that box. When sending, a number that is not blank is told for every kind.
    const bool semNumero = numero.trimmed().isEmpty() || (!aoEnviar && d.tipo == TipoDocumentoEmail::Relatorio);
    ExibeMsg((aoEnviar ? QStringLiteral("Arquivo de anexo ") : QStringLiteral("Arquivo ")) + d.descricaoMensagem
            + (semNumero ? QString() : QStringLiteral(" nr:") + numero) + QStringLiteral(" não foi gerado."),
        QStringLiteral("ERRO ANEXO DO EMAIL"), MsgErro);
}

void Avisa_Email_Nao_Enviado(const DocumentoEmail& d, const QString& numero)
{
    // A blank number takes its label with it, so the box never shows "nr:" with nothing after it.
    ExibeMsg(QStringLiteral("Email ") + d.descricaoMensagem
            + (numero.trimmed().isEmpty() ? QString() : QStringLiteral(" nr: ") + numero)
            + QStringLiteral(" não foi enviado !"),
        QStringLiteral("ERRO ENVIAR EMAIL"), MsgErro);
}

} // namespace pellurix::email
