/*
 * Shared support for the remittance tests: a database fixture with fixed data, plus checks that
 * read generated files independently of the code that writes them. SetUp prepares the database,
 * fixes the clock, creates the folder and seeds banks, customers, receivables and settings; a test
 * then calls gerar and inspects the outcome with ler, arquivosNaPasta and valor. File bytes pass
 * through linhasDoArquivo, which checks the framing and returns lines for conferirLinha to compare
 * field by field. The check digits are computed here again so that expected values do not come
 * from the generator.
 */
#include "finance/receivables_payables/boletos/tests/RemessaTeste.h"

#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace pellurix::teste_remessa {

// Compares one record with a table of fields whose positions are 1-based and inclusive. The table
// itself is checked too: fields must follow each other without gap or overlap and end at largura.
// The ASSERT failures leave only this function, so the calling test carries on.
void conferirLinha(const QString& linha, const TabelaEsperada& tabela, int largura, const std::string& registro)
{
    ASSERT_EQ(linha.size(), largura) << registro;
    int proxima = 1;
    for (const CampoEsperado& c : tabela) {
        const std::string onde = registro + " " + std::to_string(c.de) + "-" + std::to_string(c.ate);
        // With a field ending at 9, the next must start at 10. A mistake in the table would
        // otherwise leave some positions unchecked without notice.
        ASSERT_EQ(c.de, proxima) << "tabela do teste com lacuna ou sobreposição em " << onde;
        proxima = c.ate + 1;
        const int tamanho = c.ate - c.de + 1;
        const QString texto = linha.mid(c.de - 1, tamanho);
        // A null valor means that the content is not fixed by the table; only a numeric field is
        // still checked, for digits in all its positions.
        if (c.valor == nullptr) {
            const bool digitos
                = std::all_of(texto.begin(), texto.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
            EXPECT_TRUE(c.tipo != 'N' || digitos) << onde << ": '" << texto.toStdString() << "'";
            continue;
        }
        // Cutting to the field width first keeps the fill length below from going negative.
        // Numbers are then filled with zeros on the left and text with spaces on the right: "41"
        // in a numeric field of 7 becomes "0000041", and "DF" in a text field of 4 gets two
        // trailing spaces.
        QString esperado = QString::fromUtf8(c.valor).left(tamanho);
        const QString enche(tamanho - esperado.size(), c.tipo == 'N' ? QLatin1Char('0') : QLatin1Char(' '));
        esperado = c.tipo == 'N' ? enche + esperado : esperado + enche;
        EXPECT_EQ(texto.toStdString(), esperado.toStdString()) << onde;
    }
    EXPECT_EQ(proxima, largura + 1) << "tabela do teste não cobre a linha: " << registro;
}

// Splits a file into records while checking its framing. It uses EXPECT throughout because the
// fatal ASSERT macros cannot be used in a function that returns a value, so a malformed file still
// yields lines and the caller should check their count.
QStringList linhasDoArquivo(const QByteArray& bytes, int largura)
{
    // 0x1A is the old DOS end-of-file mark, which must not appear anywhere in the file.
    EXPECT_FALSE(bytes.contains('\x1a'));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    QStringList linhas;
    const QList<QByteArray> partes = bytes.split('\n');
    // A file ending in a line break leaves an empty last piece after the split, so the loop stops
    // before it and the check after the loop confirms that it is empty.
    for (qsizetype i = 0; i + 1 < partes.size(); ++i) {
        const QByteArray& p = partes.at(i);
        EXPECT_TRUE(p.endsWith('\r')) << "linha " << i + 1 << " sem CR LF";
        const QByteArray corpo = p.chopped(1);
        EXPECT_EQ(corpo.size(), largura) << "linha " << i + 1;
        for (const char b : corpo) {
            // The banks read printable ASCII only: no control character, no accented letter.
            const auto u = static_cast<unsigned char>(b);
            EXPECT_TRUE(u >= 0x20 && u <= 0x7e) << "byte " << int(u) << " na linha " << i + 1;
        }
        QStringDecoder win1252("windows-1252");
        // This encoding uses one byte per character, so positions in the decoded line equal byte
        // offsets in the record.
        linhas << win1252.decode(corpo);
    }
    EXPECT_TRUE(partes.last().isEmpty());
    return linhas;
}

// Modulus 11 with weights 2 to 7 repeating from the right, over the two wallet digits followed by
// the eleven of the number. For "09" and "00000000002" the sum is 2*2 + 9*7 = 67, the remainder is
// 1 and the digit is P. Remainder 0 gives 0, and the others give 11 minus the remainder.
char dvBradesco(const std::string& carteira2, const std::string& numero11)
{
    const std::string d = carteira2 + numero11;
    int soma = 0;
    int peso = 2;
    for (auto it = d.rbegin(); it != d.rend(); ++it) {
        soma += (*it - '0') * peso;
        peso = peso == 7 ? 2 : peso + 1;
    }
    const int r = soma % 11;
    return r == 0 ? '0' : r == 1 ? 'P' : char('0' + 11 - r);
}

// Same scheme with weights 2 to 9, but the special remainders differ from Bradesco's: 0 gives 1
// and 1 gives 0. For "00000041" the sum is 1*2 + 4*3 = 14, the remainder is 3 and the digit is 8.
char dvSafra(const std::string& numero8)
{
    int soma = 0;
    int peso = 2;
    for (auto it = numero8.rbegin(); it != numero8.rend(); ++it) {
        soma += (*it - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int r = soma % 11;
    return r == 0 ? '1' : r == 1 ? '0' : char('0' + 11 - r);
}

void RemessaBanco::SetUp()
{
    BancoTeste::SetUp();
    // File names and date searches depend on the current day, so the tests can expect fixed text
    // such as 0503 only with the clock held at this moment.
    plataforma::fixarRelogio(QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)));
    // The installation's folders.
    ASSERT_TRUE(QDir().mkpath(plataforma::caminhoLocal(pasta(QStringLiteral("Remessa")))));
    prepararDados();
}

// Seeds the banks, two customers, as many open receivables as asked for, and the settings of three
// banks. The accented names and differently punctuated documents and postal codes are deliberate
// input for the files, whose bytes linhasDoArquivo requires to be plain ASCII.
void RemessaBanco::prepararDados(int receber)
{
    // The banks use update or insert so that rows already in the database are overwritten and not
    // duplicated.
    executarSql({
        "update or insert into BANCOS (CODIGO, ORDEM, NOME) values ('001', 2, 'BANCO DO BRASIL') matching (CODIGO)",
        "update or insert into BANCOS (CODIGO, ORDEM, NOME) values ('237', 3, 'BRADESCO') matching (CODIGO)",
        "update or insert into BANCOS (CODIGO, ORDEM, NOME) values ('422', 4, 'SAFRA') matching (CODIGO)",
        "insert into CLIENTES (CODIGO_CLIENTE, FILIAL, NOME, CGC_CPF, ENDERECO, BAIRRO, CIDADE, ESTADO, CEP) values "
        "(9001, 1, 'JOÃO DA CONCEIÇÃO', '123.456.789-09', 'RUA DAS FLORES, 10', 'CENTRO', 'BRASÍLIA', 'DF', "
        "'70040-010')",
        "insert into CLIENTES (CODIGO_CLIENTE, FILIAL, NOME, CGC_CPF, ENDERECO, BAIRRO, CIDADE, ESTADO, CEP) values "
        "(9002, 1, 'COMÉRCIO ÁGUA BOA LTDA', '12.345.678/0001-95', 'AV. BRASIL 2000', 'JARDIM AMÉRICA "
        "ZONA SUL', 'SÃO JOSÉ DOS CAMPOS', 'SP', '12245000')",
    });
    for (int ordem = 1; ordem <= receber; ++ordem) {
        // Odd receivables go to customer 9001 and even ones to 9002, the same rule gerar uses to
        // build its slips; the value and dates match those in boleto. Change them together. The
        // text is built inside the call because the pointer from constData lives only until this
        // statement ends.
        executarSql({ QStringLiteral("insert into DUP_REC (NUMERO_DUPLIC, ORDEM, CODIGO_CLIENTE, FILIAL, VALOR, "
                                     "DATA_EMISSAO, DATA_VENCIMENTO, SITUACAO) values ('DUP%1', %1, %2, 1, 150.00, "
                                     "'2024-03-01', '2024-03-15', 'A')")
                          .arg(ordem)
                          .arg(ordem % 2 ? 9001 : 9002)
                          .toUtf8()
                          .constData() });
    }
    config("Financeiro-EmissorPapeleta", QStringLiteral("2"));
    // Banco do Brasil
    config("FINANCEIRO-001-EMISSORPAPELETA", QStringLiteral("2"));
    config("FINANCEIRO-001-NR_CONV_NOSSONR", QStringLiteral("123456"));
    config("FINANCEIRO-001-AGENCIA", QStringLiteral("1234-5"));
    config("FINANCEIRO-001-CONTACORRENTE", QStringLiteral("12345"));
    config("FINANCEIRO-001-DIGCONTACORRENTE", QStringLiteral("6"));
    config("FINANCEIRO-001-CARTEIRA", QStringLiteral("18-019"));
    config("FINANCEIRO-001-CODIGO_PRODUTO", QStringLiteral("0017"));
    config("Financeiro-001-Codigo_TipoCarteira", QStringLiteral("1"));
    config("FINANCEIRO-001-FormaCadTituloBco", QStringLiteral("1"));
    config("FINANCEIRO-001-TipoDoc", QStringLiteral("2"));
    config("FINANCEIRO-001-PERCJUROSDIAATRASO", QStringLiteral("0,033"));
    config("FINANCEIRO-001-DIASPROTESTO", QStringLiteral("0"));
    config("FINANCEIRO-001-INSTRUCAOPROTESTO", QStringLiteral("0"));
    config("FINANCEIRO-001-ACEITE", QStringLiteral("1"));
    // Bradesco
    config("Financeiro-Respons_NossoNumero", QStringLiteral("2"));
    // The Bradesco keys carry no bank number, unlike the 001 and 422 ones, so a key without a
    // number must not be taken for a default of the other banks.
    config("Financeiro-Carteira", QStringLiteral("9"));
    config("Financeiro-Agencia", QStringLiteral("3995-1"));
    config("Financeiro-ContaCorrente", QStringLiteral("76543"));
    config("Financeiro-DigContaCorrente", QStringLiteral("2"));
    config("Financeiro-Codigo_Empresa_Boleto", QStringLiteral("4567890"));
    config("Financeiro-Respons_AvisoDebAuto", QStringLiteral("2"));
    config("Financeiro-InstrucaoProtesto", QStringLiteral("06 - PROTESTAR"));
    config("Financeiro-DiasProtesto", QStringLiteral("5"));
    config("Financeiro-Aceite", QStringLiteral("0"));
    config("Financeiro-NR_SEQ_REMESSA", QStringLiteral("41"));
    // Safra
    config("Financeiro-422-NossoNumero", QStringLiteral("40"));
    config("Financeiro-422-NSInicial", QStringLiteral("1"));
    config("Financeiro-422-NSFinal", QStringLiteral("1000"));
    config("Financeiro-422-Agencia", QStringLiteral("0150"));
    config("Financeiro-422-ContaCorrente", QStringLiteral("12345"));
    config("Financeiro-422-DigContaCorrente", QStringLiteral("6"));
    config("Financeiro-422-EmissorPapeleta", QStringLiteral("2"));
    config("Financeiro-422-Carteira", QStringLiteral("1"));
    config("Financeiro-422-Codigo_Empresa", QStringLiteral("98765"));
    config("Financeiro-422-InstrucaoProtesto", QStringLiteral("16"));
    config("Financeiro-422-DiasProtesto", QStringLiteral("0"));
    config("Financeiro-422-PercMulta", QStringLiteral("2"));
    config("Financeiro-422-Aceite", QStringLiteral("1"));
}

void RemessaBanco::TearDown()
{
    // An empty date and time releases the clock, which is set outside the fixture object and would
    // otherwise stay fixed for later tests in the same process.
    plataforma::fixarRelogio({});
    BancoTeste::TearDown();
}

// A failed write is reported with its key, but the ASSERT leaves only this helper and the test
// goes on with the old setting.
void RemessaBanco::config(const char* chave, const QString& valor)
{
    ASSERT_TRUE(ConfigGrava(QString::fromLatin1(chave), valor, QStringLiteral("N"))) << chave;
}

// Builds a slip in memory without reading the receivable, so ordem and cliente have to match a
// seeded row. The document number is 123 for each slip; a test that must tell documents apart
// replaces it.
BoletoRemessa RemessaBanco::boleto(qint64 ordem, int cliente) const
{
    BoletoRemessa b;
    b.ordem = ordem;
    b.codigoCliente = cliente;
    b.numDoc = QStringLiteral("123");
    b.dataEmissao = QDate(2024, 3, 1);
    b.vencimento = QDate(2024, 3, 15);
    b.valorDoc = Decimal(150);
    b.jurosPorDia = Decimal::fromString(u"0.05");
    // The instructions mix a long text, accents, lower case and an empty entry, to cover what the
    // record layout has to cut, convert or leave blank.
    b.instrucoes
        = { QStringLiteral("NÃO RECEBER APÓS 30 DIAS DO VENCIMENTO - COBRAR JUROS DE MORA AO DIA E MULTA DE 2%"),
              QStringLiteral("Após o vencimento cobrar multa de 2%"), QString(), QStringLiteral("instrução quatro") };
    return b;
}

// Runs a whole remittance for the given receivables. The bank goes in as code plus a name, such as
// "422 - BANCO", while the folder helpers below take the bare code. The OK answer is set before
// the run because the run shows messages, on success as well as on failure.
ResultadoRemessa RemessaBanco::gerar(const QString& banco, const QList<qint64>& ordens, PassosRemessa& passos)
{
    PedidoRemessa pedido;
    pedido.banco = banco + QStringLiteral(" - BANCO");
    for (const qint64 o : ordens)
        pedido.boletos << boleto(o, o % 2 ? 9001 : 9002);
    mensagens().responder(RespOK);
    return Gera_Arquivo_Remessa(pedido, passos);
}

// A file that cannot be opened is recorded as a failure and yields empty bytes, so the caller's
// later checks fail as well.
QByteArray RemessaBanco::ler(const QString& banco, const QString& nome) const
{
    QFile f(plataforma::caminhoLocal(Pasta_Remessa(banco) + nome));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    return f.readAll();
}

QStringList RemessaBanco::arquivosNaPasta(const QString& banco) const
{
    // A folder that does not exist also lists as empty, so an empty result proves that no file was
    // left but not that the folder is there.
    return QDir(plataforma::caminhoLocal(Pasta_Remessa(banco))).entryList(QDir::Files);
}

QString RemessaBanco::valor(const QString& sql) const
{
    // Trimming removes the blanks that fixed-width columns are padded with, so results can be
    // compared with plain literals.
    return Consulta_Valor_SQL(sql).toString().trimmed();
}

} // namespace pellurix::teste_remessa
