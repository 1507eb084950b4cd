#include "reports/fiscal/NotasEmitidas.h"

#include "platform/Relogio.h"
#include "reports/fiscal/LeituraNotaXml.h"
#include "reports/fiscal/LogNotasEmitidas.h"
#include "reports/fiscal/VarreduraPasta.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/fiscal/StatusNFe.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"
#include "shared/vendas/DefinicaoVenda.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <numeric>

namespace pellurix::relatorios {

namespace {

struct TextosModelo {
    const char* pastaLog20;
    const char* sufixo;
    const char* modelo;
    const char* tituloSemArquivos;
    const char* sigla;
};

const TextosModelo& textosDoModelo(ModeloNota modelo)
{
    static const TextosModelo nfe { "NFe\\Log20", "-nfe.xml", "55", "Relatório de NF-e", "NFe" };
    static const TextosModelo nfce { "NFCe\\Log20", "-nfce.xml", "65", "Relatório de NFC-e", "NFCe" };
    return modelo == ModeloNota::NFe ? nfe : nfce;
}

QString pastaLog20(ModeloNota modelo)
{
    return sessao().sPastaSistema + QLatin1String(textosDoModelo(modelo).pastaLog20);
}

// The access keys of the notes whose cancellation the program stored, read once for the scan.
QSet<QString> chavesCanceladasNoSistema()
{
    QSet<QString> chaves;
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT N.CHAVE_NFE FROM VEN_NF N JOIN VEN_BASIC VB ON "
                                                "VB.CHAVE_TABELA = N.CHAVE_TABELA WHERE N.CHAVE_NFE IS NOT NULL AND ")
        + Sql_Documento_Cancelado(QStringLiteral("VB")));
    while (q.next())
        chaves.insert(q.value(0).toString().trimmed());
    return chaves;
}

// The row of a document as read; nothing when its number is not a whole number.
std::optional<DocumentoEmitido> documentoDaNota(const NotaLida& n, const QDate& emissao)
{
    bool ok = false;
    const qint64 numero = n.numero.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    DocumentoEmitido d;
    d.numero = numero;
    d.serieNF = n.serie + QLatin1Char('-') + n.numero;
    d.emissao = emissao;
    d.cnpjCliente = n.cpfDestinatario.trimmed().isEmpty() ? n.cnpjDestinatario.toUpper() : n.cpfDestinatario.toUpper();
    d.nomeCliente = n.nomeDestinatario;
    d.tipo = QString(n.tipoOperacao).remove(QLatin1Char(' ')) == QLatin1String("0") ? QStringLiteral("Entr.")
                                                                                    : QStringLiteral("Saída");
    d.cfop = n.cfop;
    d.frete = n.frete;
    d.desconto = n.desconto;
    d.icmsSubst = n.st;
    d.total = n.total;
    d.icms = n.icms;
    d.pis = n.pis;
    d.cofins = n.cofins;
    d.chave = n.chaveProtocolo;
    return d;
}

// By issue date, then number, in reading order when both are equal. The positions are sorted and the rows put
// in place along the cycles of that order: sorting the rows themselves moved them a dozen times each, and a
// second list of them cost as much again in fresh memory.
void ordenarDocumentosEmitidos(QList<DocumentoEmitido>& documentos)
{
    QList<qsizetype> ordem(documentos.size());
    std::iota(ordem.begin(), ordem.end(), 0);
    const QList<DocumentoEmitido>& lidos = documentos;
    std::stable_sort(ordem.begin(), ordem.end(), [&lidos](qsizetype a, qsizetype b) {
        const DocumentoEmitido& x = lidos[a];
        const DocumentoEmitido& y = lidos[b];
        return x.emissao != y.emissao ? x.emissao < y.emissao : x.numero < y.numero;
    });
    // Position i takes the row at ordem[i]; each cycle is followed once, its first row held aside.
    DocumentoEmitido* const linhas = documentos.data();
    for (qsizetype inicio = 0; inicio < ordem.size(); ++inicio) {
        if (ordem[inicio] == inicio)
            continue;
        DocumentoEmitido guardado = std::move(linhas[inicio]);
        qsizetype destino = inicio;
        while (ordem[destino] != inicio) {
            const qsizetype origem = ordem[destino];
            linhas[destino] = std::move(linhas[origem]);
            ordem[destino] = destino;
            destino = origem;
        }
        linhas[destino] = std::move(guardado);
        ordem[destino] = destino;
    }
}

void somaEm(std::optional<Decimal>& total, const Decimal& valor)
{
    total = total.value_or(Decimal()) + valor;
}

class Varredura {
public:
    Varredura(const PedidoNotasEmitidas& pedido, AcompanhamentoNotas& acompanhamento)
        : m_p(pedido)
        , m_a(acompanhamento)
        , m_t(textosDoModelo(pedido.modelo))
        , m_pastas([modelo = pedido.modelo](int filial) { return Pasta_Notas_Emitidas(modelo, filial); })
        , m_pasta(m_pastas.pastaLocal(pedido.filial))
    {
    }

    std::optional<ResultadoNotasEmitidas> executar()
    {
        const QStringList nomes = Arquivos_Na_Janela(m_pasta, QLatin1String(m_t.sufixo), m_p.inicial);
        if (nomes.isEmpty()) {
            ExibeMsg(QStringLiteral("Não existem arquivos no período filtrado!|Verifique o intervalo de seleção."),
                QString::fromUtf8(m_t.tituloSemArquivos), MsgInformacao);
            return std::nullopt;
        }
        const JanelaDeProgresso janela(m_a);
        const QString sigla = QLatin1String(m_t.sigla);
        m_a.abrir(QStringLiteral("Aguarde... Extraindo informações do(s) arquivo(s) XML(s) de %1(s)").arg(sigla),
            int(nomes.size()));
        m_cnpjFilial = Cnpj_Da_Filial(m_p.filial);
        m_r.documentos.reserve(nomes.size());
        m_canceladas = chavesCanceladasNoSistema();
        // The cancellation events of the folder, listed once instead of one look-up per document.
        QDir pasta(m_pasta);
        pasta.setNameFilters({ QLatin1Char('*') + kSufixoEventoCancelamento });
        for (const QString& evento : pasta.entryList(QDir::Files | QDir::Hidden | QDir::System))
            m_eventos.insert(evento.toLower());
        for (int i = 0; i < nomes.size(); ++i) {
            lerCandidato(nomes[i]);
            m_a.atualizar({}, i + 1);
            // The NFC-e report looks at "Cancelar" once, after the files are read and moved.
            if (m_p.modelo == ModeloNota::NFe && m_a.cancelado())
                return std::nullopt;
        }
        lerPendentes();
        moverArquivos();
        if (m_p.modelo == ModeloNota::NFCe && m_a.cancelado())
            return std::nullopt;
        m_a.atualizar(
            QStringLiteral("Aguarde... Filtrando informações do(s) arquivo(s) XML(s) de %1(s)").arg(sigla), 0);
        m_r.log = Log_Notas_Emitidas(m_p.modelo, m_r.totais, m_listas);
        ordenarDocumentosEmitidos(m_r.documentos);
        Avisa_Emitentes_Nao_Encontrados(m_listas);
        return std::move(m_r);
    }

private:
    void naoLido(const QString& nome, const QString& motivo)
    {
        m_listas.naoLidos << motivo + QStringLiteral(": ") + nome;
    }

    void lerCandidato(const QString& nome)
    {
        const QString caminho = m_pasta + nome;
        const std::optional<QByteArray> texto = Le_Arquivo_Xml(caminho);
        if (!texto) {
            naoLido(nome, QStringLiteral("Arquivo não pôde ser lido"));
            return;
        }
        if (QByteArrayView(*texto).trimmed().isEmpty())
            return;
        if (!XML_Completo(QByteArrayView(*texto))) {
            naoLido(nome, QStringLiteral("Arquivo XML incompleto, não lido"));
            return;
        }
        const NotaLida n = Le_Nota_XML(QByteArrayView(*texto));
        if (n.cnpjEmitente != m_cnpjFilial) {
            m_pastas.deOutroEmitente(n.cnpjEmitente, caminho, nome, m_listas);
            return;
        }
        // Cancelled is what the program stored (or the cancellation event it keeps beside the note), never the
        // status written inside the note's file.
        const bool cancelada = cancelamentoGuardado(n.chaveProtocolo);
        if ((m_p.filtro == FiltroCanceladas::NaoCanceladas && cancelada)
            || (m_p.filtro == FiltroCanceladas::Canceladas && !cancelada))
            return;
        if (n.emissao.isEmpty())
            return;
        const QDate emissao = Data_Do_Xml(n.emissao);
        if (!emissao.isValid() || emissao < m_p.inicial || emissao > m_p.final)
            return;
        if (n.modelo != QLatin1String(m_t.modelo))
            return;
        if (n.statusProtocolo.isEmpty()) {
            m_listas.pendentes << n.serie + QLatin1Char('-') + n.numero + QLatin1Char('|') + caminho;
            return;
        }
        std::optional<DocumentoEmitido> d = documentoDaNota(n, emissao);
        if (!d) {
            naoLido(nome, QStringLiteral("Número da nota inválido, não lido"));
            return;
        }
        m_r.listouNotas = true;
        if (n.statusProtocolo == QLatin1String("100"))
            d->status = kStatusAutorizada;
        else if (nfe::kListaDenegada.contains(QLatin1Char('|') + n.statusProtocolo + QLatin1Char('|')))
            d->status = kStatusDenegada;
        if (cancelada) {
            d->cancelado = QStringLiteral("S");
            d->status = kStatusCancelada;
        }
        somar(*d);
        m_r.documentos << std::move(*d);
    }

    // Only a real key names a file: a key read from the file could otherwise point anywhere.
    bool cancelamentoGuardado(const QString& chave) const
    {
        return Chave_De_Acesso_Valida(chave)
            && (m_canceladas.contains(chave) || m_eventos.contains((chave + kSufixoEventoCancelamento).toLower()));
    }

    void somar(const DocumentoEmitido& d)
    {
        TotaisNotasEmitidas& t = m_r.totais;
        // A note the authority denied is no sale and was never authorised: it is listed as denied only.
        const bool denegada = d.status == kStatusDenegada;
        const bool venda = !denegada && CFOP_De_Venda(d.cfop, m_p.modelo);
        if (venda)
            somaEm(t.vendas, d.total);
        t.porCfop[d.cfop] = t.porCfop.value(d.cfop) + d.total;
        if (denegada)
            return;
        if (d.cancelado == QLatin1String("S")) {
            somaEm(t.canceladas, d.total);
            // The consumer-invoice report keeps no cancelled-sales sum.
            if (venda && m_p.modelo == ModeloNota::NFe)
                t.vendasCanceladas += d.total;
        } else {
            somaEm(t.autorizadas, d.total);
        }
    }

    void lerPendentes()
    {
        for (int i = 0; i < m_listas.pendentes.size(); ++i) {
            m_a.atualizar(QStringLiteral("Aguarde... Verificando Notas Pendentes..."), i);
            const QString caminho = m_listas.pendentes[i].section(QLatin1Char('|'), 1);
            const std::optional<QByteArray> bytes = Le_Arquivo_Xml(caminho);
            if (!bytes)
                continue;
            const QString texto = QString::fromUtf8(*bytes);
            const NotaLida n = Le_Nota_XML(texto);
            std::optional<DocumentoEmitido> d = documentoDaNota(n, Data_Do_Xml(n.emissao));
            if (!d)
                continue;
            d->status = kStatusPendente;
            d->chave = Chave_Do_Id(texto);
            m_r.documentos << std::move(*d);
        }
    }

    // A file already at the target stays where it is: nothing is overwritten.
    void moverArquivos()
    {
        if (m_listas.movidos.isEmpty())
            return;
        m_a.atualizar(QStringLiteral("Aguarde... Movendo Notas para a Pasta Correta..."), 0);
        Move_Arquivos(m_listas.movidos, false);
    }

    const PedidoNotasEmitidas& m_p;
    AcompanhamentoNotas& m_a;
    const TextosModelo& m_t;
    PastasDasFiliais m_pastas;
    const QString m_pasta; // this machine's path of the branch's folder, with its separator
    QString m_cnpjFilial;
    QSet<QString> m_eventos; // file names in lower case
    QSet<QString> m_canceladas; // keys of the notes cancelled in the database
    ListasDaVarredura m_listas;
    ResultadoNotasEmitidas m_r;
};

} // namespace

QString Pasta_Notas_Emitidas(ModeloNota modelo, int filial)
{
    return Pasta_XML_Filial(pastaLog20(modelo), filial);
}

std::optional<ResultadoNotasEmitidas> Carrega_Listagem_XML(
    const PedidoNotasEmitidas& pedido, AcompanhamentoNotas& acompanhamento)
{
    return Varredura(pedido, acompanhamento).executar();
}

} // namespace pellurix::relatorios
