/*
 * Lists the service notes a branch issued in a period from the XML files in its folder, completed
 * by what the database recorded about them. One scan object does the work in a single run: it
 * lists the files, reads each into a row or sets it aside, then moves the files of other branches,
 * sorts the rows and writes the log. A note's cancelled state joins three sources: the note
 * itself, the cancellation file beside it and the emission's record.
 */
#include "reports/fiscal/NotasServicoEmitidas.h"

#include "reports/fiscal/LeituraNfseXml.h"
#include "reports/fiscal/LeituraNotaXml.h"
#include "reports/fiscal/LogNotasEmitidas.h"
#include "reports/fiscal/VarreduraPasta.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/fiscal/ValoresNotaServico.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>

namespace pellurix::relatorios {

namespace {

const QString kSufixoNfse = QStringLiteral("-nfse.xml");
const QString kSufixoCancelamentoNfse = QStringLiteral("-can.xml");

bool soDigitos(const QString& texto)
{
    return !texto.isEmpty() && std::all_of(texto.begin(), texto.end(), [](QChar c) { return c.isDigit(); });
}

QString valorLogNfse(const Decimal& valor)
{
    return formatarComMascara(valor, QStringLiteral(",0.00"));
}

void somaNfse(std::optional<Decimal>& total, const Decimal& valor)
{
    // The total stays unset until the first note is added, so the log can tell no notes from a sum
    // of zero.
    total = total.value_or(Decimal()) + valor;
}

// What the emission recorded of the note: its cancellation and its salesperson or technician.
struct RegistroEmissaoNfse {
    bool cancelada = false;
    std::optional<int> vendedor;
};

// The emission's records of the branch's provider CNPJ, read in one query instead of one per note.
class RegistrosDaEmissao {
public:
    explicit RegistrosDaEmissao(const QString& cnpjFilial)
    {
        QSqlQuery q
            = Executa_Select(QStringLiteral("SELECT NR_NF_T1C5, SERIE_T1C6, DATA_HORA_CANC_T1C52, SERV_TEC_T1C54 "
                                            "FROM VEN_NFS_T1 WHERE PREST_CPF_CNPJ_T1C7 = ?"),
                { Mascara_CNPJ_CPF(cnpjFilial) });
        while (q.next()) {
            const Chave chave { q.value(0).toLongLong(), q.value(1).toInt() };
            // A null number or series would read as 0 and pass for a real key, so such rows are
            // skipped. Of rows with the same number and series the first one returned is kept.
            if (q.value(0).isNull() || q.value(1).isNull() || m_registros.contains(chave))
                continue;
            RegistroEmissaoNfse r;
            r.cancelada = !q.value(2).isNull();
            if (!q.value(3).isNull())
                r.vendedor = q.value(3).toInt();
            m_registros.insert(chave, r);
        }
    }

    // The record's series is a number: no record matches another text.
    RegistroEmissaoNfse registro(qint64 numero, const QString& serie) const
    {
        // The text is compared as a number, so 1 and 01 find the same record. A key not in the
        // table gives a default record: not cancelled and without a salesperson.
        bool serieInteira = false;
        const int serieNumero = serie.toInt(&serieInteira);
        return serieInteira ? m_registros.value(Chave { numero, serieNumero }) : RegistroEmissaoNfse();
    }

private:
    using Chave = std::pair<qint64, int>;
    QHash<Chave, RegistroEmissaoNfse> m_registros;
};

QDate dataOpcional(const QString& texto)
{
    return texto.isEmpty() ? QDate() : Data_Do_Xml(texto);
}

// The result is moved out at the end, so an object serves one run. The request and the progress
// object are held by reference and must outlive it.
class VarreduraNfse {
public:
    VarreduraNfse(const PedidoNotasServico& pedido, AcompanhamentoNotas& acompanhamento)
        : m_p(pedido)
        , m_a(acompanhamento)
        , m_pasta(m_pastas.pastaLocal(pedido.filial))
    {
    }

    std::optional<ResultadoNotasServico> executar()
    {
        // Only the initial date narrows the listing; both ends of the period are checked later
        // against the emission date in each file.
        const QStringList nomes = Arquivos_Na_Janela(m_pasta, kSufixoNfse, m_p.inicial)
            + Arquivos_Na_Janela(m_pasta, kSufixoCancelamentoNfse, m_p.inicial);
        if (nomes.isEmpty()) {
            ExibeMsg(QStringLiteral("Não existem arquivos no período filtrado!|Verifique o intervalo de seleção."),
                QStringLiteral("Relatório de NFS-e"), MsgInformacao);
            return std::nullopt;
        }
        m_listados = QSet<QString>(nomes.begin(), nomes.end());
        m_cnpjFilial = Cnpj_Da_Filial(m_p.filial);
        const JanelaDeProgresso janela(m_a);
        m_a.abrir(
            QStringLiteral("Aguarde... Extraindo informações do(s) arquivo(s) XML(s) de NFS-e(s)"), int(nomes.size()));
        // Without the branch's CNPJ every file would look like another branch's: nothing is read or moved.
        if (m_cnpjFilial.isEmpty())
            return semCnpjDaFilial();
        m_registros.emplace(m_cnpjFilial);
        for (int i = 0; i < nomes.size(); ++i) {
            lerArquivo(nomes[i]);
            m_a.atualizar({}, i + 1);
            // Tested before the moving step, so a scan the user cancels returns without reaching
            // it.
            if (m_a.cancelado())
                return std::nullopt;
        }
        // Moving waits until every file has been read, because a note may still need the
        // cancellation file beside it.
        if (!m_listas.movidos.isEmpty()) {
            m_a.atualizar(QStringLiteral("Aguarde... Movendo Notas para a Pasta Correta..."), 0);
            Move_Arquivos(m_listas.movidos, true);
        }
        m_a.atualizar(QStringLiteral("Aguarde... Filtrando informações do(s) arquivo(s) XML(s) de NFS-e(s)"), 0);
        std::stable_sort(
            m_r.notas.begin(), m_r.notas.end(), [](const NotaServicoEmitida& a, const NotaServicoEmitida& b) {
                return a.emissao != b.emissao ? a.emissao < b.emissao : a.numero < b.numero;
            });
        escreverLog();
        Avisa_Emitentes_Nao_Encontrados(m_listas);
        return std::move(m_r);
    }

private:
    // The result is returned with no notes instead of nothing, so the caller still receives the
    // log that explains why.
    std::optional<ResultadoNotasServico> semCnpjDaFilial()
    {
        m_r.log
            << QStringLiteral("A filial %1 não tem o CNPJ da empresa (EMPRESA-CGC) na configuração:").arg(m_p.filial)
            << QStringLiteral("nenhuma nota foi lida nem movida.");
        ExibeMsg(QStringLiteral("A filial não tem o CNPJ da empresa informado na configuração.|Nenhuma nota foi lida "
                                "nem movida."),
            QStringLiteral("Relatório de NFS-e"), MsgInformacao);
        return std::move(m_r);
    }

    void naoLido(const QString& nome, const QString& motivo)
    {
        m_listas.naoLidos << motivo + QStringLiteral(": ") + nome;
    }

    // Takes one file through its checks in order; the issuer comes before the date, so a file of
    // another branch is set aside whatever its date.
    void lerArquivo(const QString& nome)
    {
        if (nome.contains(QLatin1String("comp")))
            return;
        const QString caminho = m_pasta + nome;
        const std::optional<QByteArray> bytes = Le_Arquivo_Xml(caminho);
        if (!bytes) {
            naoLido(nome, QStringLiteral("Arquivo não pôde ser lido"));
            return;
        }
        const std::optional<XmlNfse> xml = XmlNfse::ler(QByteArrayView(*bytes));
        if (!xml) {
            naoLido(nome, QStringLiteral("Arquivo XML ilegível, não lido"));
            return;
        }
        const bool cancelamento = nome.endsWith(kSufixoCancelamentoNfse);
        const QString emitente
            = cancelamento ? xml->valor("IdentificacaoNfse", "Cnpj") : xml->valor("Prestador", "Cnpj");
        // A file that names no issuer is treated as this branch's own and goes on to the next
        // checks.
        if (!emitente.isEmpty() && emitente != m_cnpjFilial) {
            m_pastas.deOutroEmitente(emitente, caminho, nome, m_listas);
            return;
        }
        // An invalid date, or one outside the period with both ends included, drops the file
        // without a log line. A cancellation file with no valid date in this field ends here too
        // and acts only through its note.
        const QDate emissao = Data_Do_Xml(Maiusculas_Basicas(xml->valor("InfNfse", "DataEmissao")));
        if (!emissao.isValid() || emissao < m_p.inicial || emissao > m_p.final)
            return;
        const QString numeroTexto = xml->valor("InfNfse", "Numero");
        if (!soDigitos(numeroTexto)) {
            naoLido(nome, QStringLiteral("Número da NFS-e inválido, não lido"));
            return;
        }
        NotaServicoEmitida n = notaDoXml(*xml, nome);
        n.numero = numeroTexto.toLongLong();
        n.emissao = emissao;
        // Note 4521 is cancelled when its own XML has a cancellation date or 4521-can.xml says so;
        // that file is opened only when the note's XML has none.
        bool cancelada = !xml->valor("NfseCancelamento", "DataHora").isEmpty()
            || canceladaPeloArquivo(numeroTexto + kSufixoCancelamentoNfse);
        const RegistroEmissaoNfse registro = m_registros->registro(n.numero, n.serie);
        cancelada = cancelada || registro.cancelada;
        n.vendedor = registro.vendedor;
        // Filtered notes leave before being summed, so the totals cover just the listed ones: with
        // the filter on cancelled notes the authorised total stays unset.
        if ((cancelada && m_p.filtro == FiltroCanceladas::NaoCanceladas)
            || (!cancelada && m_p.filtro == FiltroCanceladas::Canceladas))
            return;
        n.status = cancelada ? kStatusCancelada : kStatusAutorizada;
        n.cancelado = cancelada ? QStringLiteral("S") : QStringLiteral("N");
        // Sums after the cancelled mark is set, since that mark picks the total, and before the
        // row is moved away.
        somar(n);
        m_r.notas << std::move(n);
    }

    // The cancellation file beside the note: confirmed, or refused as already cancelled ("E079").
    bool canceladaPeloArquivo(const QString& nomeCancelamento)
    {
        if (!m_listados.contains(nomeCancelamento))
            return false;
        const std::optional<QByteArray> bytes = Le_Arquivo_Xml(m_pasta + nomeCancelamento);
        const std::optional<XmlNfse> xml = bytes ? XmlNfse::ler(QByteArrayView(*bytes)) : std::nullopt;
        if (!xml)
            return false;
        return !xml->valor("Confirmacao", "DataHora").isEmpty()
            || xml->valor("MensagemRetorno", "Codigo") == QLatin1String("E079");
    }

    // A figure of the note, nothing when the file has it neither among the note's values nor the service's.
    static std::optional<Decimal> valorDaNota(const XmlNfse& x, const char* nome)
    {
        // A figure written as 0.00 counts as present, so it is kept and not replaced by a computed
        // one.
        for (const char* bloco : { "ValoresNfse", "Servico" })
            if (!x.valor(bloco, nome).isEmpty())
                return x.dinheiro(bloco, nome);
        return std::nullopt;
    }

    // Fills only what the file gives; number, emission date, salesperson and cancellation are set
    // by lerArquivo.
    static NotaServicoEmitida notaDoXml(const XmlNfse& x, const QString& nome)
    {
        NotaServicoEmitida n;
        n.serie = x.valor("IdentificacaoRps", "Serie");
        n.numeroRps = x.valor("Rps", "Numero").toLongLong();
        n.dataRps = dataOpcional(Maiusculas_Basicas(x.valor("Rps", "DataEmissao")));
        n.competencia = dataOpcional(Maiusculas_Basicas(x.valor("DeclaracaoPrestacaoServico", "Competencia")));
        const QString cpf = x.valor("IdentificacaoTomador", "Cpf");
        n.cnpjCliente = Maiusculas_Basicas(cpf.isEmpty() ? x.valor("IdentificacaoTomador", "Cnpj") : cpf);
        n.nomeCliente = Maiusculas_Basicas(x.valor("TomadorServico", "RazaoSocial"));
        n.servicos = x.dinheiro("Servico", "ValorServicos");
        n.deducoes = x.dinheiro("Servico", "ValorDeducoes");
        n.descontoIncondicionado = x.dinheiro("Servico", "DescontoIncondicionado");
        n.descontoCondicionado = x.dinheiro("Servico", "DescontoCondicionado");
        n.pis = x.dinheiro("Servico", "ValorPis");
        n.cofins = x.dinheiro("Servico", "ValorCofins");
        n.csll = x.dinheiro("Servico", "ValorCsll");
        n.inss = x.dinheiro("Servico", "ValorInss");
        n.ir = x.dinheiro("Servico", "ValorIr");
        n.outrasRetencoes = x.dinheiro("Servico", "OutrasRetencoes");
        n.discriminacao = Maiusculas_Basicas(x.valor("Servico", "Discriminacao"));
        n.informacoesComplementares
            = Maiusculas_Basicas(x.valor("DeclaracaoPrestacaoServico", "InformacoesComplementares"));
        // A zero rate here counts as not given, and the rate among the note's values is used.
        n.aliquota = x.dinheiro("Valores", "Aliquota");
        if (n.aliquota.isZero())
            n.aliquota = x.dinheiro("ValoresNfse", "Aliquota");
        // Spaces are dropped before comparing; any text other than 1, the empty one included,
        // means not withheld.
        n.retido = QString(x.valor("Servico", "IssRetido")).remove(QLatin1Char(' ')) == QLatin1String("1")
            ? QStringLiteral("S")
            : QStringLiteral("N");
        // The single ISS figure goes to one field only, chosen by the flag read above: 50.00 with
        // the flag S fills issRetido and leaves iss untouched. The values used for the fallback
        // below receive only the withheld one.
        Decimal iss = x.dinheiro("ValoresNfse", "ValorIss");
        if (iss.isZero())
            iss = x.dinheiro("Servico", "ValorIss");
        (n.retido == QLatin1String("S") ? n.issRetido : n.iss) = iss;
        // The base and the net value as the authority wrote them (in the note's values, or among the service's in
        // the older layout); a file without them gets them from the note's own values.
        const ValoresNotaServico valores { n.servicos, n.deducoes, n.descontoIncondicionado, n.descontoCondicionado,
            n.pis, n.cofins, n.inss, n.ir, n.csll, n.outrasRetencoes, n.issRetido };
        n.baseCalculo = valorDaNota(x, "BaseCalculo").value_or(Base_Calculo_Nota_Servico(valores));
        n.total = valorDaNota(x, "ValorLiquidoNfse").value_or(Valor_Liquido_Nota_Servico(valores));
        n.chave = nome.left(37);
        return n;
    }

    void somar(const NotaServicoEmitida& n)
    {
        // Each note enters the overall total and exactly one of the other two, so 100.00
        // authorised and 40.00 cancelled make 140.00. The ISS sums include cancelled notes as
        // well.
        TotaisNotasServico& t = m_r.totais;
        somaNfse(t.todas, n.total);
        somaNfse(n.cancelado == QLatin1String("S") ? t.canceladas : t.autorizadas, n.total);
        t.iss += n.iss;
        t.issRetido += n.issRetido;
    }

    void escreverLog()
    {
        const TotaisNotasServico& t = m_r.totais;
        QStringList& log = m_r.log;
        // The ISS sums have no unset state, so they are printed only above zero; the totals below
        // are printed whenever set, even at zero.
        if (t.iss > Decimal())
            log << QStringLiteral("Total Geral de ISSQN         : ") + valorLogNfse(t.iss);
        if (t.issRetido > Decimal())
            log << QStringLiteral("Total Geral de ISSQN Retido  : ") + valorLogNfse(t.issRetido);
        log << QString();
        if (t.autorizadas)
            log << QStringLiteral("Total Geral Notas Autorizadas: ") + valorLogNfse(*t.autorizadas);
        if (t.canceladas)
            log << QStringLiteral("Total Geral Notas Canceladas : ") + valorLogNfse(*t.canceladas);
        if (t.todas)
            log << QStringLiteral("Total Geral de NFS-e's       : ") + valorLogNfse(*t.todas);
        Log_Arquivos_Da_Varredura(log, m_listas);
    }

    const PedidoNotasServico& m_p;
    AcompanhamentoNotas& m_a;
    // Declared before m_pasta, which the constructor computes from it: members are initialised in
    // declaration order.
    PastasDasFiliais m_pastas { Pasta_Notas_Servico };
    const QString m_pasta; // this machine's path of the branch's folder, with its separator
    QString m_cnpjFilial;
    QSet<QString> m_listados;
    // Optional because building it runs the query, which needs the CNPJ found during the run;
    // reading a note dereferences it, so it must be filled first.
    std::optional<RegistrosDaEmissao> m_registros;
    ListasDaVarredura m_listas;
    ResultadoNotasServico m_r;
};

} // namespace

QString Pasta_Notas_Servico(int filial)
{
    // The system folder has to end with its separator, since the rest is joined on directly. The
    // scan reads from the folder named here, through m_pastas.
    return Pasta_XML_Filial(sessao().sPastaSistema + QStringLiteral("NFSe\\Log20"), filial);
}

std::optional<ResultadoNotasServico> Carrega_Listagem_NFSe(
    const PedidoNotasServico& pedido, AcompanhamentoNotas& acompanhamento)
{
    return VarreduraNfse(pedido, acompanhamento).executar();
}

} // namespace pellurix::relatorios
