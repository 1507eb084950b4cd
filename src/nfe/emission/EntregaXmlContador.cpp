/*
 * Gathers a branch's fiscal XML files for a period into zip archives, mails them as one package,
 * and hands authorised NF-e to a print callback. Entrega_XMLs_Contador has Compacta_XMLs build one
 * archive per chosen kind, then passes them to Envia_Pacote_Contador, which packs, copies and
 * mails them and deletes the archives on leaving. Listing goes by file time and name; the emission
 * date read inside each XML then decides. The archives travel in a vector indexed by
 * TipoXmlEntrega, so enum order, slot order and choice number minus one must agree.
 * Imprime_DANFEs_Periodo is a separate entry that shares the listing, the date test and the NF-e
 * archive path.
 */
#include "nfe/emission/EntregaXmlContador.h"

#include "email/EnvioEmail.h"
#include "platform/Caminhos.h"
#include "shared/arquivos/ArquivoZip.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/VariaveisGlobais.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

namespace pellurix::nfe {

namespace {

// The cancellation events kept beside the documents.
QString mascaraEventoCancelamento()
{
    // compactaNotas recognises events by this same suffix and rebuilds their names as key plus
    // suffix, so the mask and that lookup have to stay in step.
    return QLatin1Char('*') + kSufixoEventoCancelamento;
}

const QString kTituloAtencao = QStringLiteral("Atenção!");
const QString kTituloEnvio = QStringLiteral("Envio de XML para Contador");

// Pads the branch to two digits, so 3 gives "Filial03" and 12 gives "Filial12". The closing
// separator matters: callers append file names directly to the folder.
QString pasta(const QString& base, int filial)
{
    return plataforma::caminhoLocal(base + QStringLiteral("\\XmlDestinatario_Filial")
        + QString::number(filial).rightJustified(2, QLatin1Char('0')) + QLatin1Char('\\'));
}

// The first text of each `pai/filho` element of an XML text; the reading stops once all are found.
// QXmlStreamReader neither loads a DTD nor resolves external entities.
QHash<QString, QString> camposXml(const QByteArray& texto, const QStringList& caminhos)
{
    // `chave` points into the caller's list of paths and serves as the key of the result, so that
    // list must outlive the search and stay unmodified.
    struct Alvo {
        QString pai;
        QString filho;
        const QString* chave;
    };
    std::vector<Alvo> alvos;
    // "ide/dhEmi" becomes parent "ide" and child "dhEmi". Only two levels work: with "a/b/c" the
    // child would be "b/c", which no element name equals.
    for (const QString& c : caminhos)
        alvos.push_back({ c.section(QLatin1Char('/'), 0, 0), c.section(QLatin1Char('/'), 1), &c });
    QHash<QString, QString> achados;
    QXmlStreamReader xml(texto);
    QStringList pilha;
    // Malformed XML also ends the loop, keeping what was found before the error. The paths should
    // be distinct: a repeated one would keep the sizes from ever matching, and the whole text
    // would be read.
    while (!xml.atEnd() && achados.size() < caminhos.size()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QStringView nome = xml.name();
            bool lido = false;
            for (const Alvo& a : alvos) {
                // The parent may be an open ancestor at whatever depth, not just the direct one.
                // Names are compared without their namespace prefix, and the first match in
                // document order wins.
                if (a.filho == nome && !achados.contains(*a.chave) && pilha.contains(a.pai)) {
                    // This call also consumes the element's end tag, so the element must not go on
                    // the stack: no EndElement would come to take it off. An empty element is
                    // stored as empty text and counts as found.
                    achados.insert(*a.chave, xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed());
                    lido = true;
                    break;
                }
            }
            if (!lido)
                pilha << nome.toString();
        } else if (token == QXmlStreamReader::EndElement && !pilha.isEmpty()) {
            pilha.removeLast();
        }
    }
    return achados;
}

// An unreadable file gives empty bytes, hence no fields and an invalid date, so the period test
// passes it over like a file lacking those fields.
QByteArray lerArquivoEntregaXmlContador(const QString& caminho)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

QHash<QString, QString> camposXml(const QString& caminho, const QStringList& caminhos)
{
    return camposXml(lerArquivoEntregaXmlContador(caminho), caminhos);
}

// An NF-e or NFC-e file: its `ide` fields read from the head, its protocol's from the protocol element that
// closes the file, so the items in between are not parsed.
QHash<QString, QString> camposNota(const QString& caminho, const QStringList& doIde, const QStringList& doProtocolo)
{
    const QByteArray texto = lerArquivoEntregaXmlContador(caminho);
    QHash<QString, QString> campos = camposXml(texto, doIde);
    // The slice starts a new root at the protocol. The closing tags left after it are an XML error
    // to the reader, but by then the protocol's fields have been collected.
    const qsizetype protocolo = texto.lastIndexOf("<protNFe");
    // Without a protocol the `infProt` keys are simply absent and read as empty text, which is how
    // the callers tell that a note has none.
    if (protocolo >= 0)
        campos.insert(camposXml(texto.sliced(protocolo), doProtocolo));
    return campos;
}

// "yyyy-mm-dd..." read as a date; invalid when it is not one.
QDate dataEmissao(const QString& texto)
{
    // The day is taken as written, with no time zone conversion: "2024-03-31T23:30:00-03:00"
    // counts as 31 March, although it is already April in UTC.
    return QDate::fromString(texto.left(10), QStringLiteral("yyyy-MM-dd"));
}

bool noPeriodo(const QDate& data, const PeriodoEntrega& periodo)
{
    // Both ends belong to the period.
    return data.isValid() && data >= periodo.inicio && data <= periodo.fim;
}

// This text is written into the archive's name by caminhoDoTipo and searched for again in
// Envia_Pacote_Contador to cut that name, so both uses must share it.
QString parteDoTipo(TipoXmlEntrega tipo)
{
    switch (tipo) {
    case TipoXmlEntrega::NFe:
        return QStringLiteral("NFe");
    case TipoXmlEntrega::NFCe:
        return QStringLiteral("NFCe");
    case TipoXmlEntrega::NFSe:
        return QStringLiteral("NFSe");
    }
    return {};
}

// Returns a reference into `pastas`, which must live as long as the result is used.
const QString& pastaDoTipo(TipoXmlEntrega tipo, const PastasEntrega& pastas)
{
    return tipo == TipoXmlEntrega::NFe ? pastas.nfe : tipo == TipoXmlEntrega::NFCe ? pastas.nfce : pastas.nfse;
}

// The path depends only on kind, CNPJ and dates, so a second run for the same period reuses it.
// That is why callers remove the old file first.
QString caminhoDoTipo(TipoXmlEntrega tipo, const PastasEntrega& pastas, const PeriodoEntrega& periodo)
{
    return pastaDoTipo(tipo, pastas) + Nome_Periodo(periodo, QLatin1Char('_') + parteDoTipo(tipo))
        + QStringLiteral(".zip");
}

// NF-e and NFC-e: the documents with a protocol, each with its cancellation event when listed.
int compactaNotas(ArquivoZip& zip, const QString& pastaTipo, const QStringList& lista, const PeriodoEntrega& periodo)
{
    const QSet<QString> nomes(lista.begin(), lista.end());
    int quantidade = 0;
    for (const QString& nome : lista) {
        // Events are never taken on their own: one enters only through the document it cancels,
        // and so follows that document's emission date rather than its own.
        if (nome.endsWith(kSufixoEventoCancelamento, Qt::CaseInsensitive))
            continue;
        const QHash<QString, QString> c = camposNota(pastaTipo + nome, { QStringLiteral("ide/dhEmi") },
            { QStringLiteral("infProt/chNFe"), QStringLiteral("infProt/cStat") });
        if (!noPeriodo(dataEmissao(c.value(QStringLiteral("ide/dhEmi"))), periodo))
            continue;
        const QString evento = c.value(QStringLiteral("infProt/chNFe")) + kSufixoEventoCancelamento;
        // Without a protocol there is no key, and the name would be the bare suffix. The event
        // must also be among the listed candidates, which are limited by last-write date.
        if (!c.value(QStringLiteral("infProt/chNFe")).isEmpty() && nomes.contains(evento))
            zip.adicionar(pastaTipo + evento);
        // Only the presence of a status is tested, not its value.
        if (!c.value(QStringLiteral("infProt/cStat")).isEmpty()) {
            zip.adicionar(pastaTipo + nome);
            // Counts documents, not events, since this is the quantity shown to the user.
            ++quantidade;
        }
    }
    return quantidade;
}

// NFS-e: every document of the period, with its cancellation when the city confirmed it.
int compactaNFSe(ArquivoZip& zip, const QString& pastaTipo, const QStringList& lista, const PeriodoEntrega& periodo)
{
    const QSet<QString> nomes(lista.begin(), lista.end());
    int quantidade = 0;
    for (const QString& nome : lista) {
        if (nome.endsWith(QLatin1String("-can.xml"), Qt::CaseInsensitive))
            continue;
        const QHash<QString, QString> c
            = camposXml(pastaTipo + nome, { QStringLiteral("InfNfse/DataEmissao"), QStringLiteral("InfNfse/Numero") });
        if (!noPeriodo(dataEmissao(c.value(QStringLiteral("InfNfse/DataEmissao"))), periodo))
            continue;
        // NFS-e cancellations are named by the note's number, not by a key: number 15 looks for
        // "15-can.xml".
        const QString cancelamento = c.value(QStringLiteral("InfNfse/Numero")) + QStringLiteral("-can.xml");
        // Besides being listed, the cancellation must hold a non-empty `DataHora` inside
        // `Confirmacao`; otherwise only the note itself is archived.
        if (nomes.contains(cancelamento) && QFile::exists(pastaTipo + cancelamento)
            && !camposXml(pastaTipo + cancelamento, { QStringLiteral("Confirmacao/DataHora") })
                    .value(QStringLiteral("Confirmacao/DataHora"))
                    .isEmpty())
            zip.adicionar(pastaTipo + cancelamento);
        // Unlike the NF-e path, no protocol is asked for: an emission date within the period is
        // enough.
        zip.adicionar(pastaTipo + nome);
        ++quantidade;
    }
    return quantidade;
}

} // namespace

PastasEntrega Pastas_Entrega(int filial)
{
    const PastasFiscais& p = pastasFiscais();
    // The first three folders are per branch, while "Enviados" is shared by all branches.
    return { pasta(p.sPastaNFeLog20, filial), pasta(p.sPastaNFCeLog20, filial), pasta(p.sPastaNFSeLog20, filial),
        plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("Enviados\\")) };
}

QString Nome_Periodo(const PeriodoEntrega& periodo, const QString& partes)
{
    // The quotes keep the words literal; unquoted, the "M" of "Mes" would be replaced by the month
    // number.
    const auto data = [](const QDate& d) { return d.toString(QStringLiteral("'Dia_'dd'_Mes_'MM'_Ano_'yyyy")); };
    return periodo.cnpj + partes + QLatin1Char('_') + data(periodo.inicio) + QStringLiteral("_Ate_")
        + data(periodo.fim);
}

QStringList Lista_Candidatos(const QString& pastaTipo, const QStringList& mascaras, const PeriodoEntrega& periodo)
{
    const QDateTime desde(periodo.inicio.addMonths(-1), QTime(0, 0));
    // The upper limit follows today rather than the period's end, so a cancellation written weeks
    // after the period is still listed. For 1 to 31 March asked on 10 April, the window runs from
    // 1 February to the end of 17 April.
    const QDateTime ate(periodo.hoje.addDays(7), QTime(23, 59, 59, 999));
    QStringList nomes;
    for (const QString& mascara : mascaras) {
        // Case-sensitive masks keep "*-NFCe.xml" and "*-nfce.xml" from matching the same file,
        // which would otherwise be listed and counted twice. A missing folder gives an empty list.
        const QFileInfoList arquivos = QDir(pastaTipo).entryInfoList(
            { mascara }, QDir::Files | QDir::NoDotAndDotDot | QDir::CaseSensitive, QDir::Name);
        for (const QFileInfo& f : arquivos) {
            const QDateTime escrita = f.lastModified();
            if (escrita >= desde && escrita <= ate && !f.fileName().startsWith(QLatin1Char('.')))
                nomes << f.fileName();
        }
    }
    return nomes;
}

ArquivoDoTipo Compacta_XMLs(TipoXmlEntrega tipo, const PastasEntrega& pastas, const PeriodoEntrega& periodo)
{
    const QString& pastaTipo = pastaDoTipo(tipo, pastas);
    // Only the NFS-e mask demands the CNPJ in the file name. NFC-e needs two masks because its
    // files come in two spellings.
    const QStringList lista = tipo == TipoXmlEntrega::NFe
        ? Lista_Candidatos(pastaTipo, { QStringLiteral("*-nfe.xml"), mascaraEventoCancelamento() }, periodo)
        : tipo == TipoXmlEntrega::NFCe
        ? Lista_Candidatos(pastaTipo,
            { QStringLiteral("*-NFCe.xml"), QStringLiteral("*-nfce.xml"), mascaraEventoCancelamento() }, periodo)
        : Lista_Candidatos(pastaTipo,
            { QLatin1Char('*') + periodo.cnpj + QStringLiteral("*-nfse.xml"), QStringLiteral("*-can.xml") }, periodo);
    if (lista.isEmpty())
        return {};
    const QString caminho = caminhoDoTipo(tipo, pastas, periodo);
    QFile::remove(caminho);
    ArquivoZip zip(caminho);
    const int quantidade = tipo == TipoXmlEntrega::NFSe ? compactaNFSe(zip, pastaTipo, lista, periodo)
                                                        : compactaNotas(zip, pastaTipo, lista, periodo);
    // Candidates may all fall outside the period once their dates are read; the empty path then
    // marks the kind as absent.
    if (quantidade == 0)
        return {};
    zip.fechar();
    return { caminho, quantidade };
}

void Envia_Pacote_Contador(const PedidoEntrega& pedido, const std::vector<ArquivoDoTipo>& arquivos,
    const PastasEntrega& pastas, const PeriodoEntrega& periodo)
{
    // The archives of this run, whatever the way out (the copies in "Enviados" stay).
    QStringList feitos;
    for (const ArquivoDoTipo& a : arquivos)
        if (!a.caminho.isEmpty())
            feitos << a.caminho;
    // Runs on every return and on exceptions. It holds a reference to `feitos`, so the package
    // added to that list later is removed too, and it must be declared after the list to be
    // destroyed before it.
    struct Limpeza {
        QStringList& arquivos;
        ~Limpeza()
        {
            for (const QString& a : arquivos)
                QFile::remove(a);
        }
    } limpeza { feitos };

    // A vector shorter than the enum reads as zero documents for the missing kinds.
    const auto quantidade
        = [&](TipoXmlEntrega t) { return arquivos.size() > size_t(t) ? arquivos[size_t(t)].quantidade : 0; };
    const int nfe = quantidade(TipoXmlEntrega::NFe);
    const int nfce = quantidade(TipoXmlEntrega::NFCe);
    const int nfse = quantidade(TipoXmlEntrega::NFSe);
    // Reached with nothing to send when every kind was asked for; a single empty kind is already
    // stopped in Entrega_XMLs_Contador.
    if (nfe == 0 && nfce == 0 && nfse == 0) {
        ExibeMsg(QStringLiteral("Não há notas no período selecionado para envio."), kTituloAtencao, MsgInformacao);
        return;
    }
    ExibeMsg(QStringLiteral("Qtde. de NFC-e (Cupom Eletrônico) emitida: %1|Qtde. de NF-E (NF grande papel A4) emitida: "
                            "%2|Qtde. de NFS-e (Nota de Serviços) emitida: %3")
                 .arg(nfce)
                 .arg(nfe)
                 .arg(nfse),
        QStringLiteral("ENVIO DE EMAIL PARA CONTADOR"), MsgInformacao);
    // Only kinds with documents are named: 5 NF-e and 2 NFS-e give "_NFe_NFSe".
    QString partes;
    if (nfe > 0)
        partes += QStringLiteral("_NFe");
    if (nfce > 0)
        partes += QStringLiteral("_NFCe");
    if (nfse > 0)
        partes += QStringLiteral("_NFSe");
    const QString pastaPacote = pedido.escolha == 2 ? pastas.nfce : pedido.escolha == 3 ? pastas.nfse : pastas.nfe;
    // The "E" keeps the package apart from the per-kind archive. With NF-e alone both would have
    // the same folder and name, and the removal below would delete the archive about to be packed.
    const QString pacote = pastaPacote + Nome_Periodo(periodo, partes) + QStringLiteral("E.zip");
    QFile::remove(pacote);
    QDir().mkpath(pastas.enviados);
    // With every kind chosen the package goes to the NF-e folder, which may not exist when only
    // other kinds have documents.
    QDir().mkpath(pastaPacote);

    struct Copia {
        TipoXmlEntrega tipo;
        int escolha;
        const char* prefixo;
        const char* rotulo;
    };
    static constexpr Copia kCopias[] = { { TipoXmlEntrega::NFe, 1, "NF_", "Arquivos NFe: " },
        { TipoXmlEntrega::NFCe, 2, "Cupom_", "Arquivos NFCe: " },
        { TipoXmlEntrega::NFSe, 3, "NFSe_", "Arquivos NFSe: " } };
    QString copiasTexto;
    try {
        ArquivoZip zip(pacote);
        // Listed before anything is added, so a failure midway also removes the unfinished
        // package.
        feitos << pacote;
        for (const Copia& c : kCopias) {
            if (pedido.escolha != 0 && pedido.escolha != c.escolha)
                continue;
            const QString origem = arquivos.size() > size_t(c.tipo) ? arquivos[size_t(c.tipo)].caminho : QString();
            if (origem.isEmpty() || !QFile::exists(origem))
                continue;
            zip.adicionar(origem);
            const QString nome = QFileInfo(origem).fileName();
            // Drops everything up to the kind's name and its underscore:
            // "<cnpj>_NFe_Dia_01_...zip" leaves "Dia_01_...zip", and the copy becomes
            // "NF_Dia_01_...zip".
            const QString resto
                = nome.mid(nome.indexOf(parteDoTipo(c.tipo) + QLatin1Char('_')) + parteDoTipo(c.tipo).size() + 1);
            const QString copia = pastas.enviados + QString::fromLatin1(c.prefixo) + resto;
            // QFile::copy refuses to overwrite, so an earlier copy of the same period has to go
            // first.
            QFile::remove(copia);
            QFile::copy(origem, copia);
            copiasTexto += QString::fromUtf8(c.rotulo) + QLatin1Char('"') + QFileInfo(copia).fileName()
                + QLatin1Char('"') + (c.tipo == TipoXmlEntrega::NFSe ? QString() : QStringLiteral("||"));
        }
        // The zip is closed before the mail step attaches it. Exceptions other than Erro leave
        // this function and are told by Entrega_XMLs_Contador, with the cleanup still done.
        zip.fechar();
    } catch (const Erro& e) {
        ExibeMsg(QStringLiteral("Erro ao criar arquivo zip para envio no caminho:||Caminho: ") + pacote
                + QStringLiteral("||Entre em contato com o suporte e envie essa mensagem.||Erro Técnico: ")
                + e.mensagem(),
            QStringLiteral("Erro"), MsgErro);
        return;
    }
    ExibeMsg(QStringLiteral("Os arquivos XML referentes as notas fiscais e cupons no período informado, foram salvos "
                            "na pasta: ")
            + plataforma::caminhoExibido(pastas.enviados) + QStringLiteral("||") + copiasTexto,
        kTituloEnvio, MsgInformacao);
    // Indexed by the choice number, with 0 for every kind, so the order must follow PedidoEntrega.
    static const char* const kAssuntos[] = { "Arquivos XMLs das NFe´s, NFCe´s e NFSe´s em anexo. - Empresa ",
        "Arquivos XMLs das NFe´s em anexo. - Empresa ", "Arquivos XMLs das NFCe´s em anexo. - Empresa ",
        "Arquivos XMLs das NFSe´s em anexo. - Empresa " };
    const QString assunto = QString::fromUtf8(kAssuntos[std::clamp(pedido.escolha, 0, 3)]) + pedido.empresa;
    const QString corpo = QStringLiteral("Segue em anexo XML(s) DE SAIDA da Empresa ") + QLatin1Char('"')
        + pedido.empresa + QLatin1Char('"');
    bool enviado = false;
    try {
        // The package has to exist until this call returns, as the cleanup deletes it on leaving.
        // A false result and an exception are told to the user differently.
        enviado = email::Envia_Email_Pela_Conta(pedido.destinatarios, corpo, assunto, pacote, pedido.conta);
    } catch (const std::exception& e) {
        ExibeMsg(QStringLiteral("Ocorreu um erro ao enviar o e-mail:||") + textoDoErro(e), kTituloAtencao, MsgErro);
        return;
    }
    if (enviado)
        ExibeMsg(QStringLiteral("E-mail enviado com sucesso."), kTituloEnvio, MsgInformacao);
    else
        ExibeMsg(QStringLiteral("Não foi possível enviar o e-mail. Tente novamente."), kTituloEnvio, MsgErro);
}

bool Entrega_XMLs_Contador(const PedidoEntrega& pedido, const PastasEntrega& pastas, const PeriodoEntrega& periodo)
{
    // Always three slots: kinds not chosen keep an empty path and zero, which the package step
    // skips.
    std::vector<ArquivoDoTipo> arquivos(3);
    const TipoXmlEntrega tipos[] = { TipoXmlEntrega::NFe, TipoXmlEntrega::NFCe, TipoXmlEntrega::NFSe };
    try {
        for (int i = 0; i < 3; ++i)
            if (pedido.escolha == 0 || pedido.escolha == i + 1)
                arquivos[size_t(i)] = Compacta_XMLs(tipos[i], pastas, periodo);
    } catch (const std::exception& e) {
        // The flow goes on after the message. If NFC-e fails with every kind chosen, the NF-e
        // archive is still sent, while the NFC-e and NFS-e slots stay empty.
        ExibeMsg(QStringLiteral("Ocorreu um erro ao compactar XMLs.|Contate o suporte e mostre essa mensagem.||Erro "
                                "técnico: ")
                + textoDoErro(e),
            kTituloAtencao, MsgErro);
    }
    if (pedido.escolha != 0 && arquivos[size_t(pedido.escolha - 1)].quantidade <= 0) {
        ExibeMsg(QStringLiteral("Não há notas no período selecionado para envio."), kTituloAtencao, MsgInformacao);
        return false;
    }
    try {
        Envia_Pacote_Contador(pedido, arquivos, pastas, periodo);
    } catch (const std::exception& e) {
        ExibeMsg(
            QStringLiteral("Ocorreu um erro ao enviar XMLs.|Contate o suporte e mostre essa mensagem.||Erro técnico: ")
                + textoDoErro(e),
            kTituloAtencao, MsgErro);
    }
    // True does not mean the mail went out: failures in the package step have been told by then,
    // and with every kind chosen an empty period also ends here.
    return true;
}

QStringList Imprime_DANFEs_Periodo(const PastasEntrega& pastas, const PeriodoEntrega& periodo,
    const QString& ambienteEsperado, const std::function<void(const QString& xml)>& imprimir)
{
    const QStringList lista
        = Lista_Candidatos(pastas.nfe, { QStringLiteral("*-nfe.xml"), mascaraEventoCancelamento() }, periodo);
    if (lista.isEmpty()) {
        ExibeMsg(
            QStringLiteral("Não existem Notas Fiscais (NFe) no período informado!|Verifique o intervalo de seleção "
                           "para envio do email."),
            QStringLiteral("Envio de email para o contador"), MsgInformacao);
        return {};
    }
    {
        // Every candidate goes into the period's NF-e archive, left in the folder.
        const QString caminho = caminhoDoTipo(TipoXmlEntrega::NFe, pastas, periodo);
        // This is the same path Compacta_XMLs uses for NF-e, so a later delivery of the same
        // period replaces this archive and then removes it.
        QFile::remove(caminho);
        ArquivoZip zip(caminho);
        for (const QString& nome : lista)
            zip.adicionar(pastas.nfe + nome);
        zip.fechar();
    }
    QStringList impressas;
    for (const QString& nome : lista) {
        // Only "<44-digit key>-nfe.xml" of this issuer: events and other issuers' files are passed over.
        if (nome.size() != 52 || !nome.endsWith(QLatin1String("-nfe.xml")) || !nome.contains(periodo.cnpj))
            continue;
        const QHash<QString, QString> c = camposNota(pastas.nfe + nome,
            { QStringLiteral("ide/nNF"), QStringLiteral("ide/dhEmi") },
            { QStringLiteral("infProt/xMotivo"), QStringLiteral("infProt/cStat"), QStringLiteral("infProt/tpAmb") });
        bool numero = false;
        // Only the success flag matters: the conversion tests that the number was readable. This
        // comes before the period test, so an unreadable file is reported whatever its date.
        c.value(QStringLiteral("ide/nNF")).toLongLong(&numero);
        if (!numero) {
            ExibeMsg(QStringLiteral("Não foi possível obter o nr da NF para o arquivo ") + nome,
                QStringLiteral("ERRO - OBTERNDO NR DA NF"), MsgErro);
            continue;
        }
        if (!noPeriodo(dataEmissao(c.value(QStringLiteral("ide/dhEmi"))), periodo))
            continue;
        // All three must hold, and the environment is compared as text, so `ambienteEsperado` has
        // to be written as in the file's `tpAmb`.
        if (c.value(QStringLiteral("infProt/xMotivo")).toUpper() != QLatin1String("AUTORIZADO O USO DA NF-E")
            || c.value(QStringLiteral("infProt/cStat")) != QLatin1String("100")
            || c.value(QStringLiteral("infProt/tpAmb")) != ambienteEsperado)
            continue;
        // Read again in full, since camposNota returned only the chosen fields. A file that no
        // longer opens is passed over and its key is not returned.
        QFile arquivo(pastas.nfe + nome);
        if (!arquivo.open(QIODevice::ReadOnly))
            continue;
        imprimir(QString::fromUtf8(arquivo.readAll()));
        // The name check above guarantees that the first 44 characters are the key's place: 44
        // plus the 8 of "-nfe.xml" make 52.
        impressas << nome.left(44);
    }
    return impressas;
}

} // namespace pellurix::nfe
