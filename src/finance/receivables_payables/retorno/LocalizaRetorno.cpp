#include "finance/receivables_payables/retorno/LocalizaRetorno.h"

#include "finance/receivables_payables/retorno/LayoutRetorno.h"
#include "finance/receivables_payables/retorno/OcorrenciasRetorno.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/numeros/FormatoNumero.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>

namespace pellurix::retorno {

namespace {

// Both sides of a match go through the expressions of the indexes that answer them.
const QString kColunas = QStringLiteral(
    "SELECT D.ORDEM, D.NUMERO_DUPLIC, D.CODIGO_CLIENTE, D.VALOR, D.SITUACAO, D.DATA_PAGAMENTO, D.VALOR_RECEBIDO, "
    "D.FORMA_PG, D.CHAVE_TABELA_VENDA, V.CANCELADO, D.CODIGO_PORTADOR, D.DATA_VENCIMENTO, %1, D.RETORNO_BAIXA FROM "
    "DUP_REC D LEFT JOIN VEN_BASIC V ON V.CHAVE_TABELA = D.CHAVE_TABELA_VENDA WHERE ");
const QString kNossoNumero = QStringLiteral("TRIM(LEADING '0' FROM D.NOSSO_NUMERO)");
const QString kDocumento = QStringLiteral("TRIM(LEADING '0' FROM UPPER(D.NUMERO_DUPLIC))");
constexpr qsizetype kGrupo = 200;

QString semZerosAEsquerda(const QString& texto)
{
    qsizetype i = 0;
    while (i < texto.size() && texto.at(i) == QLatin1Char('0'))
        ++i;
    return texto.mid(i);
}

QString semBrancosADireita(QString texto)
{
    while (texto.endsWith(QLatin1Char(' ')))
        texto.chop(1);
    return texto;
}

// The key of a nosso número as the index holds it ("00000000101-P" and "101-P" are one slip); empty for a slip
// without a number of its own (all zeros: the bank numbers it).
QString chaveNossoNumero(const QString& nossoNumero)
{
    const QString digitos = nossoNumero.section(QLatin1Char('-'), 0, 0);
    if (semZerosAEsquerda(digitos.trimmed()).isEmpty())
        return {};
    return semZerosAEsquerda(nossoNumero.trimmed());
}

DuplicataRetorno duplicataDe(const QSqlQuery& q)
{
    DuplicataRetorno d;
    d.ordem = q.value(0).toLongLong();
    d.numero = textoDoCampo(q, 1).trimmed();
    d.cliente = q.value(2).toInt();
    d.valor = decimalDoCampo(q, 3);
    d.situacao = textoDoCampo(q, 4).trimmed();
    d.pagamento = q.value(5).toDate();
    d.recebido = decimalDoCampo(q, 6);
    d.formaPg = q.value(7).toInt();
    d.chaveVenda = q.value(8).toLongLong();
    d.vendaCancelada = textoDoCampo(q, 9).trimmed() == QLatin1String("S");
    d.portador = textoDoCampo(q, 10).trimmed();
    d.vencimento = q.value(11).toDate();
    d.registroBaixa = textoDoCampo(q, 13).trimmed();
    return d;
}

// A slip is the bank's: it pays only a receivable billed to that bank. Two banks number their slips apart, and
// their numbers meet once the zeros go ("00000000006-0" of one, "00000006-0" of the other).
bool doBanco(const DuplicataRetorno& d, const QString& banco)
{
    return d.portador == banco;
}

// Bearer "999": the shop's own portfolio. Earlier versions printed a bank's slip, nosso número and all, leaving the
// receivable there.
bool semBanco(const DuplicataRetorno& d)
{
    return d.portador.isEmpty() || d.portador == QLatin1String("999");
}

// What the bank's nosso número names: the receivables of that bank; else those billed to no bank (the only one is the
// match), whose slip was printed before a receivable named the bank of its slip. Another bank's receivable whose
// number meets this one's once the zeros go is never among them.
QList<DuplicataRetorno> pelaCarteira(const QList<DuplicataRetorno>& todas, const QString& banco)
{
    QList<DuplicataRetorno> doBancoDoArquivo, semPortador;
    for (const DuplicataRetorno& d : todas) {
        if (doBanco(d, banco))
            doBancoDoArquivo << d;
        else if (semBanco(d))
            semPortador << d;
    }
    return doBancoDoArquivo.isEmpty() ? semPortador : doBancoDoArquivo;
}

// The receivables whose key expression is one of the keys, grouped by key, of the bank (of any bank when `banco` is
// empty): one statement for a group of keys, prepared once (a short last group repeats its last key).
QHash<QString, QList<DuplicataRetorno>> porChave(
    const QString& expressao, const QStringList& chaves, const QString& banco)
{
    QHash<QString, QList<DuplicataRetorno>> achadas;
    if (chaves.isEmpty())
        return achadas;
    const qsizetype tamanho = std::min(kGrupo, chaves.size());
    QSqlQuery q = Cria_Query(kColunas.arg(expressao) + expressao + QStringLiteral(" IN (")
        + QStringList(tamanho, QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')'));
    for (qsizetype inicio = 0; inicio < chaves.size(); inicio += tamanho) {
        QVariantList valores;
        for (qsizetype k = 0; k < tamanho; ++k)
            valores << chaves.at(std::min(inicio + k, chaves.size() - 1));
        executar(q, valores);
        while (q.next()) {
            const DuplicataRetorno d = duplicataDe(q);
            if (banco.isEmpty() || doBanco(d, banco))
                achadas[textoDoCampo(q, 12)] << d;
        }
    }
    return achadas;
}

// One candidate is the match, more is ambiguous. With none, the one receivable of another bearer that answers to the
// record (`deOutros`) is why: the slip is paid, the receivable exists, and it is not this bank's.
LocalizacaoRetorno escolhe(const QList<DuplicataRetorno>& candidatas, const QList<DuplicataRetorno>& deOutros = {})
{
    LocalizacaoRetorno local;
    if (candidatas.size() == 1)
        local.duplicata = candidatas.first();
    else
        local.ambigua = candidatas.size() > 1;
    if (candidatas.isEmpty() && deOutros.size() == 1)
        local.deOutroPortador = deOutros.first();
    return local;
}

} // namespace

QList<LocalizacaoRetorno> Localiza_Duplicatas_Retorno(const QString& banco, const QList<LinhaRetorno>& linhas)
{
    QList<LocalizacaoRetorno> locais(linhas.size());
    const LayoutRetorno* layout = Layout_Retorno_Banco(banco);
    if (!layout)
        return locais;

    // The nosso número first: the bank's own key of the slip.
    QStringList chaves;
    QSet<QString> vistas;
    for (const LinhaRetorno& r : linhas) {
        const QString c = chaveNossoNumero(r.nossoNumero);
        if (!c.isEmpty() && !vistas.contains(c)) {
            vistas.insert(c);
            chaves << c;
        }
    }
    const QHash<QString, QList<DuplicataRetorno>> porNossoNumero = porChave(kNossoNumero, chaves, {});
    QList<qsizetype> semNossoNumero;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QList<DuplicataRetorno> achadas
            = pelaCarteira(porNossoNumero.value(chaveNossoNumero(linhas[i].nossoNumero)), banco);
        if (achadas.isEmpty())
            semNossoNumero << i;
        else
            locais[i] = escolhe(achadas);
    }

    // Then the document number as the remittance wrote it. A field the number filled itself may hold only its
    // start: those are looked up by the start, the others whole. A receivable of that number billed to another bearer
    // is why the record settles nothing (another bank's nosso número meeting this one's once the zeros go is not).
    const int largura = layout->larguraDocumento();
    QStringList inteiros;
    vistas.clear();
    QHash<qsizetype, QString> peloInicio;
    for (const qsizetype i : std::as_const(semNossoNumero)) {
        const QString campo = semBrancosADireita(linhas[i].documentoRemessa);
        const QString chave = semZerosAEsquerda(campo);
        if (chave.isEmpty())
            continue;
        const bool cheio = campo.size() == largura && !campo.startsWith(QLatin1Char('0'));
        if (cheio) {
            peloInicio.insert(i, chave);
        } else if (!vistas.contains(chave)) {
            vistas.insert(chave);
            inteiros << chave;
        }
    }
    const QHash<QString, QList<DuplicataRetorno>> porDocumento = porChave(kDocumento, inteiros, {});
    std::optional<QSqlQuery> comecaCom;
    for (const qsizetype i : std::as_const(semNossoNumero)) {
        const QString normalizado = Documento_Normalizado(linhas[i].documentoRemessa, largura);
        QList<DuplicataRetorno> candidatas;
        if (peloInicio.contains(i)) {
            if (!comecaCom)
                comecaCom = Cria_Query(kColunas.arg(kDocumento) + kDocumento + QStringLiteral(" STARTING WITH ?"));
            executar(*comecaCom, { peloInicio.value(i) });
            while (comecaCom->next())
                candidatas << duplicataDe(*comecaCom);
        } else {
            candidatas = porDocumento.value(semZerosAEsquerda(semBrancosADireita(linhas[i].documentoRemessa)));
        }
        QList<DuplicataRetorno> iguais, deOutros;
        for (const DuplicataRetorno& d : std::as_const(candidatas)) {
            if (Documento_Normalizado(layout->documentoComoRemessa(d.numero), largura) == normalizado)
                (doBanco(d, banco) ? iguais : deOutros) << d;
        }
        locais[i] = escolhe(iguais, deOutros);
    }
    return locais;
}

std::optional<PagoNaoBaixado> Motivo_Pago_Nao_Baixado(const LinhaRetorno& linha, const LocalizacaoRetorno& local)
{
    PagoNaoBaixado p;
    p.linha = linha;
    if (local.duplicata)
        p.documento = local.duplicata->numero;
    if (!linha.dataCredito.isValid())
        p.motivo = MotivoNaoBaixado::DataInvalida;
    else if (local.ambigua)
        p.motivo = MotivoNaoBaixado::Ambiguo;
    else if (!local.duplicata && local.deOutroPortador) {
        p.motivo = MotivoNaoBaixado::OutroPortador;
        p.documento = local.deOutroPortador->numero;
        p.portador = local.deOutroPortador->portador;
    } else if (!local.duplicata)
        p.motivo = MotivoNaoBaixado::NaoEncontrado;
    else if (local.duplicata->situacao == QLatin1String("Q")) {
        p.motivo = MotivoNaoBaixado::JaQuitado;
        p.quitadaEm = local.duplicata->pagamento;
    } else if (local.duplicata->vendaCancelada)
        p.motivo = MotivoNaoBaixado::Cancelado;
    else
        return std::nullopt;
    return p;
}

bool Baixada_Pelo_Registro(const LinhaRetorno& linha, const DuplicataRetorno& d)
{
    if (d.situacao != QLatin1String("Q"))
        return false;
    if (!d.registroBaixa.isEmpty())
        return d.registroBaixa == linha.registroBaixa;
    // Settled by an earlier version, which kept no record of the file: a return settlement of the record's credit date
    // and amount, as it told them apart.
    return d.formaPg == kFormaPagamentoRetorno && d.pagamento == linha.dataCredito && d.recebido == linha.valorPago;
}

QString Motivo_Em_Texto(const PagoNaoBaixado& p)
{
    QString motivo;
    switch (p.motivo) {
    case MotivoNaoBaixado::NaoEncontrado:
        motivo = QStringLiteral("documento não encontrado");
        break;
    case MotivoNaoBaixado::Ambiguo:
        motivo = QStringLiteral("mais de um documento com este número");
        break;
    case MotivoNaoBaixado::OutroPortador:
        motivo = QStringLiteral("documento ") + p.documento + QStringLiteral(" cobrado pelo portador ")
            + (p.portador.isEmpty() ? QStringLiteral("(nenhum)") : p.portador) + QStringLiteral(", não por este banco");
        break;
    case MotivoNaoBaixado::JaQuitado:
        motivo = QStringLiteral("documento ") + p.documento + QStringLiteral(" já quitado")
            + (p.quitadaEm.isValid() ? QStringLiteral(" em ") + p.quitadaEm.toString(QStringLiteral("dd/MM/yyyy"))
                                     : QString());
        break;
    case MotivoNaoBaixado::Cancelado:
        motivo = QStringLiteral("documento ") + p.documento + QStringLiteral(" de venda cancelada");
        break;
    case MotivoNaoBaixado::DataInvalida:
        motivo = QStringLiteral("data de crédito inválida");
        break;
    case MotivoNaoBaixado::OutraLiquidacao:
        motivo = QStringLiteral("ocorrência ") + p.linha.ocorrencia + QLatin1Char(' ')
            + Texto_Ocorrencia_Retorno(p.banco, p.linha.ocorrencia.toInt()) + QStringLiteral(" - ")
            + (p.documento.isEmpty()        ? QStringLiteral("documento não encontrado")
                    : p.quitadaEm.isValid() ? QStringLiteral("documento ") + p.documento
                        + QStringLiteral(" já quitado em ") + p.quitadaEm.toString(QStringLiteral("dd/MM/yyyy"))
                                            : QStringLiteral("baixa manual do documento ") + p.documento);
        break;
    }
    return motivo;
}

QString Descreve_Pago_Nao_Baixado(const PagoNaoBaixado& p)
{
    return QStringLiteral("Linha ") + QString::number(p.linha.linhaArquivo) + QStringLiteral(": ")
        + (p.linha.numeroDocumento.isEmpty() ? QStringLiteral("(sem número)") : p.linha.numeroDocumento)
        + QStringLiteral(", nosso nº ") + p.linha.nossoNumero.trimmed() + QStringLiteral(", R$ ")
        + formatarComMascara(p.linha.valorPago, QStringLiteral(",0.00")) + QStringLiteral(" - ") + Motivo_Em_Texto(p);
}

QList<PagoNaoBaixado> Liquidacoes_Sem_Baixa(const QString& banco, const QList<LinhaRetorno>& linhas)
{
    QList<LinhaRetorno> outras;
    for (const LinhaRetorno& r : linhas) {
        if (r.ocorrencia != kOcorrenciaLiquidacao && Ocorrencia_Liquidacao(banco, r.ocorrencia))
            outras << r;
    }
    const QList<LocalizacaoRetorno> locais = Localiza_Duplicatas_Retorno(banco, outras);
    QList<PagoNaoBaixado> liquidacoes;
    for (qsizetype i = 0; i < outras.size(); ++i) {
        PagoNaoBaixado p { outras.at(i), MotivoNaoBaixado::OutraLiquidacao, {}, {}, banco, {} };
        if (const std::optional<DuplicataRetorno>& d = locais.at(i).duplicata) {
            p.documento = d->numero;
            if (d->situacao == QLatin1String("Q"))
                p.quitadaEm = d->pagamento;
        }
        liquidacoes << p;
    }
    return liquidacoes;
}

QList<PagoNaoBaixado> Pagos_Nao_Baixados(const QString& banco, const QList<LinhaRetorno>& linhas)
{
    QList<LinhaRetorno> pagos;
    QList<LinhaRetorno> lidas;
    for (const LinhaRetorno& r : linhas) {
        if (!r.campoNaoNumerico.isEmpty())
            continue;
        lidas << r;
        if (r.ocorrencia == kOcorrenciaLiquidacao)
            pagos << r;
    }
    const QList<LocalizacaoRetorno> locais = Localiza_Duplicatas_Retorno(banco, pagos);
    QList<PagoNaoBaixado> naoBaixados = Liquidacoes_Sem_Baixa(banco, lidas);
    for (qsizetype i = 0; i < pagos.size(); ++i) {
        const std::optional<PagoNaoBaixado> p = Motivo_Pago_Nao_Baixado(pagos.at(i), locais.at(i));
        if (p
            && !(p->motivo == MotivoNaoBaixado::JaQuitado
                && Baixada_Pelo_Registro(pagos.at(i), *locais.at(i).duplicata)))
            naoBaixados << *p;
    }
    std::stable_sort(naoBaixados.begin(), naoBaixados.end(),
        [](const PagoNaoBaixado& a, const PagoNaoBaixado& b) { return a.linha.ordem < b.linha.ordem; });
    return naoBaixados;
}

} // namespace pellurix::retorno
