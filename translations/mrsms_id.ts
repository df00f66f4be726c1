<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="id_ID">
<context>
    <name>CAlphabetBar</name>
    <message>
        <source>Letter bar</source>
        <translation>Bilah huruf</translation>
    </message>
    <message>
        <source>Tap a group again for its next letter</source>
        <translation>Ketuk grup lagi untuk huruf berikutnya</translation>
    </message>
</context>
<context>
    <name>CCePropertySheet</name>
    <message>
        <source>Marvosa SMS</source>
        <translation>Marvosa SMS</translation>
    </message>
</context>
<context>
    <name>CColourPicker</name>
    <message>
        <source>Color ▾</source>
        <translation>Warna ▾</translation>
    </message>
    <message>
        <source>Background colour</source>
        <translation>Warna latar</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Otomatis</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Putih</translation>
    </message>
</context>
<context>
    <name>CContactListCtrl</name>
    <message>
        <source>Contacts</source>
        <translation>Kontak</translation>
    </message>
</context>
<context>
    <name>CCreditsScroller</name>
    <message>
        <source>Credits</source>
        <translation>Kredit</translation>
    </message>
</context>
<context>
    <name>CDialerContactList</name>
    <message>
        <source>Contacts</source>
        <translation>Kontak</translation>
    </message>
</context>
<context>
    <name>CDlgAddContact</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>First Name</source>
        <translation>Nama Depan</translation>
    </message>
    <message>
        <source>Last Name</source>
        <translation>Nama Belakang</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Simpan Sebagai</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Nomor</translation>
    </message>
    <message>
        <source>Recipient</source>
        <translation>Penerima</translation>
    </message>
    <message>
        <source>The recipient whose number is saved</source>
        <translation>Penerima yang nomornya disimpan</translation>
    </message>
    <message>
        <source>Kind of number</source>
        <translation>Jenis nomor</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategori</translation>
    </message>
    <message>
        <source>The address book cannot be read: %1</source>
        <translation>Buku alamat tidak dapat dibaca: %1</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Galat</translation>
    </message>
    <message>
        <source>The contact was not saved: %1</source>
        <translation>Kontak tidak disimpan: %1</translation>
    </message>
</context>
<context>
    <name>CDlgAddEditText</name>
    <message>
        <source>Add / Edit MyText</source>
        <translation>Tambah / Ubah MyText</translation>
    </message>
    <message>
        <source>Teks</source>
        <translation>Teks</translation>
    </message>
</context>
<context>
    <name>CDlgButtonMapper</name>
    <message>
        <source>Button</source>
        <translation>Tombol</translation>
    </message>
    <message>
        <source>Button %1 : -%2-</source>
        <translation>Tombol %1 : -%2-</translation>
    </message>
    <message>
        <source>Button Mapper</source>
        <translation>Pemetaan Tombol</translation>
    </message>
    <message>
        <source>Activate mapping button</source>
        <translation>Aktifkan pemetaan tombol</translation>
    </message>
    <message>
        <source>This feature is active when you&apos;re at mrSMS main screen</source>
        <translation>Fitur ini aktif saat Anda berada di layar utama mrSMS</translation>
    </message>
    <message>
        <source>Function</source>
        <translation>Fungsi</translation>
    </message>
    <message>
        <source>Buttons</source>
        <translation>Tombol</translation>
    </message>
    <message>
        <source>Application button %1: the F%2 key</source>
        <translation>Tombol aplikasi %1: tombol F%2</translation>
    </message>
</context>
<context>
    <name>CDlgComposeSms</name>
    <message>
        <source>Sms</source>
        <translation>SMS</translation>
    </message>
    <message>
        <source>To :</source>
        <translation>Kepada :</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Kepada</translation>
    </message>
    <message>
        <source>Name&lt;number&gt;; number</source>
        <translation>Nama&lt;nomor&gt;; nomor</translation>
    </message>
    <message>
        <source>Recipient history</source>
        <translation>Riwayat penerima</translation>
    </message>
    <message>
        <source>Choose contacts</source>
        <translation>Pilih kontak</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Potong</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Salin</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Tempel</translation>
    </message>
    <message>
        <source>Save to Drafts</source>
        <translation>Simpan ke Draf</translation>
    </message>
    <message>
        <source>Save to Outbox</source>
        <translation>Simpan ke Kotak Keluar</translation>
    </message>
    <message>
        <source>Smileys</source>
        <translation>Emotikon</translation>
    </message>
    <message>
        <source>Send now (Ctrl+Return)</source>
        <translation>Kirim sekarang (Ctrl+Return)</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Kirim</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Berhenti</translation>
    </message>
    <message>
        <source>Stop sending before the next part</source>
        <translation>Hentikan pengiriman sebelum bagian berikutnya</translation>
    </message>
    <message>
        <source>Templates</source>
        <translation>Templat</translation>
    </message>
    <message>
        <source>Insert %1</source>
        <translation>Sisipkan %1</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Pesan</translation>
    </message>
    <message>
        <source>Chars:</source>
        <translation>Karakter:</translation>
    </message>
    <message>
        <source>Characters and parts</source>
        <translation>Karakter dan bagian</translation>
    </message>
    <message>
        <source>Send status</source>
        <translation>Status pengiriman</translation>
    </message>
    <message>
        <source>Flash SMS</source>
        <translation>SMS Kilat</translation>
    </message>
    <message>
        <source>Message replied to</source>
        <translation>Pesan yang dibalas</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Teks</translation>
    </message>
    <message>
        <source>Edit...</source>
        <translation>Ubah...</translation>
    </message>
    <message>
        <source>The To box takes at most %1 characters.</source>
        <translation>Kotak Kepada memuat paling banyak %1 karakter.</translation>
    </message>
    <message>
        <source>The %1 characters of the contacts chosen do not fit: %2 The To box is left as it was; choose fewer contacts.</source>
        <translation>%1 karakter dari kontak yang dipilih tidak muat: %2 Kotak Kepada dibiarkan seperti semula; pilih lebih sedikit kontak.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Peringatan</translation>
    </message>
    <message>
        <source>Busy: the message can be saved when the running operation has ended</source>
        <translation>Sibuk: pesan dapat disimpan setelah operasi yang berjalan selesai</translation>
    </message>
    <message>
        <source>Sending: the dialog closes when the send has ended</source>
        <translation>Mengirim: dialog ditutup setelah pengiriman selesai</translation>
    </message>
    <message>
        <source>Save Sms to &apos;Drafts&apos; folder ?</source>
        <translation>Simpan SMS ke folder &apos;Draf&apos; ?</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Konfirmasi</translation>
    </message>
    <message>
        <source>Busy: %1 is still running</source>
        <translation>Sibuk: %1 masih berjalan</translation>
    </message>
    <message>
        <source>Busy: the messages are still being read</source>
        <translation>Sibuk: pesan masih dibaca</translation>
    </message>
    <message>
        <source>Busy: another operation is running</source>
        <translation>Sibuk: operasi lain sedang berjalan</translation>
    </message>
    <message>
        <source>stopping at the next wait ...</source>
        <translation>berhenti pada jeda berikutnya ...</translation>
    </message>
</context>
<context>
    <name>CDlgConnection</name>
    <message>
        <source>Pastikan bahwa anda sudah terhubung dengan handphone TEST) and use the international prefix.

&apos;Read SMSC&apos; : read the Service Centre number from handphone.

&apos;Write SMSC&apos; : write the Service Centre number to handphone from the box in the left. </source>
        <translation>Pastikan bahwa anda sudah terhubung dengan handphone TEST) dan gunakan awalan internasional.

&apos;Read SMSC&apos; : membaca nomor Pusat Layanan dari handphone.

&apos;Write SMSC&apos; : menulis nomor Pusat Layanan ke handphone dari kotak di sebelah kiri. </translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Pengaturan</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Koneksi</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>The port to the phone; a network phone is typed as tcp:HOST:PORT</source>
        <translation>Port ke telepon; telepon jaringan ditulis sebagai tcp:HOST:PORT</translation>
    </message>
    <message>
        <source>Test Connection</source>
        <translation>Uji Koneksi</translation>
    </message>
    <message>
        <source>Service Centre</source>
        <translation>Pusat Layanan</translation>
    </message>
    <message>
        <source>Service centre number</source>
        <translation>Nomor pusat layanan</translation>
    </message>
    <message>
        <source>Read SMSC</source>
        <translation>Baca SMSC</translation>
    </message>
    <message>
        <source>Write SMSC</source>
        <translation>Tulis SMSC</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Bantuan</translation>
    </message>
    <message>
        <source>What Read SMSC and Write SMSC do</source>
        <translation>Fungsi Baca SMSC dan Tulis SMSC</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Lainnya</translation>
    </message>
    <message>
        <source>Timeout in seconds</source>
        <translation>Batas waktu dalam detik</translation>
    </message>
    <message>
        <source>Delete SMS after retrieved</source>
        <translation>Hapus SMS setelah diambil</translation>
    </message>
    <message>
        <source>Copy SMS to &apos;Sent&apos; folder.</source>
        <translation>Salin SMS ke folder &apos;Terkirim&apos;.</translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation>Batas waktu</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>seconds</source>
        <translation>detik</translation>
    </message>
    <message>
        <source>Use ModemManager</source>
        <translation>Pakai ModemManager</translation>
    </message>
    <message>
        <source>Reach this modem through ModemManager instead of its serial port</source>
        <translation>Akses modem ini melalui ModemManager, bukan melalui port serialnya</translation>
    </message>
    <message>
        <source>ModemManager holds %1 as a port of the modem %2: the program and ModemManager would fight over it. Use the modem through ModemManager (%3), or stop ModemManager to use the port.</source>
        <translation>ModemManager memegang %1 sebagai port modem %2: program ini dan ModemManager akan saling berebut. Pakai modem melalui ModemManager (%3), atau hentikan ModemManager untuk memakai port itu.</translation>
    </message>
</context>
<context>
    <name>CDlgContact</name>
    <message>
        <source>BFX = Business Fax
PGR = Pager
WK1 = Business 1
WK2 = Business 2
MOB = Mobile
HM1 = Home 1
HM2 = Home 2
HFX = Home Fax
CAR = Car
AST = Assistant
RAD = Radio</source>
        <translation>BFX = Faks Kantor
PGR = Pager
WK1 = Kantor 1
WK2 = Kantor 2
MOB = Ponsel
HM1 = Rumah 1
HM2 = Rumah 2
HFX = Faks Rumah
CAR = Mobil
AST = Asisten
RAD = Radio</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>Kontak</translation>
    </message>
    <message>
        <source>&amp;Contacts</source>
        <translation>&amp;Kontak</translation>
    </message>
    <message>
        <source>Refresh Contacts</source>
        <translation>Segarkan Kontak</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Cari</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Saring</translation>
    </message>
    <message>
        <source>What the number kinds mean</source>
        <translation>Arti jenis-jenis nomor</translation>
    </message>
    <message>
        <source>Number kinds</source>
        <translation>Jenis nomor</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategori</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Pilih Semua</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>You will insert contacts more than 100, do you want to continue ?</source>
        <translation>Anda akan memasukkan lebih dari 100 kontak, lanjutkan ?</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Konfirmasi</translation>
    </message>
</context>
<context>
    <name>CDlgDialer</name>
    <message>
        <source>Marvosa SMS</source>
        <translation>Marvosa SMS</translation>
    </message>
    <message>
        <source>Type the number; Return dials, Backspace removes a digit, Delete clears it, Ctrl+L shows the contacts (Return takes one), F2 edits the number, Ctrl+C and Ctrl+V copy and paste it</source>
        <translation>Ketik nomornya; Return memanggil, Backspace menghapus satu digit, Delete mengosongkannya, Ctrl+L menampilkan kontak (Return memilih satu), F2 mengubah nomor, Ctrl+C dan Ctrl+V menyalin dan menempelkannya</translation>
    </message>
    <message>
        <source>Edit dest number</source>
        <translation>Ubah nomor tujuan</translation>
    </message>
    <message>
        <source>Dest Number</source>
        <translation>Nomor Tujuan</translation>
    </message>
    <message>
        <source>Dialer</source>
        <translation>Pemanggil</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Alat</translation>
    </message>
    <message>
        <source>Refresh Contacts</source>
        <translation>Segarkan Kontak</translation>
    </message>
    <message>
        <source>Choose Background</source>
        <translation>Pilih Latar</translation>
    </message>
    <message>
        <source>ERROR WHEN LOADING IMAGE</source>
        <translation>GALAT SAAT MEMUAT GAMBAR</translation>
    </message>
    <message>
        <source>Outgoing Button</source>
        <translation>Tombol Panggilan Keluar</translation>
    </message>
    <message>
        <source>Dial</source>
        <translation>Panggil</translation>
    </message>
    <message>
        <source>The phone is busy with another operation; dial again when it ends.</source>
        <translation>Telepon sedang sibuk dengan operasi lain; panggil lagi setelah selesai.</translation>
    </message>
</context>
<context>
    <name>CDlgExport</name>
    <message>
        <source>Export</source>
        <translation>Ekspor</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Nama berkas</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Jenis</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Lokasi</translation>
    </message>
    <message>
        <source>Choose the folder</source>
        <translation>Pilih folder</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Batal</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Simpan Sebagai</translation>
    </message>
    <message>
        <source>Nama  :</source>
        <translation>Nama  :</translation>
    </message>
    <message>
        <source>Type    :</source>
        <translation>Jenis   :</translation>
    </message>
    <message>
        <source>Location :</source>
        <translation>Lokasi :</translation>
    </message>
    <message>
        <source>Choose Directory</source>
        <translation>Pilih Direktori</translation>
    </message>
    <message>
        <source>%1 is a folder; choose another name.</source>
        <translation>%1 adalah folder; pilih nama lain.</translation>
    </message>
    <message>
        <source>%1 already exists. Replace it?</source>
        <translation>%1 sudah ada. Timpa?</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Konfirmasi</translation>
    </message>
    <message>
        <source>Busy: %1 is still running; export afterwards.</source>
        <translation>Sibuk: %1 masih berjalan; ekspor setelahnya.</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
</context>
<context>
    <name>CDlgFeedback</name>
    <message>
        <source>Error</source>
        <translation>Galat</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>This form sends your comments to the makers of Marvosa SMS as an SMS through your phone.</source>
        <translation>Formulir ini mengirim komentar Anda kepada pembuat Marvosa SMS sebagai SMS melalui telepon Anda.</translation>
    </message>
    <message>
        <source>Feedback is not set up in this build: it has no feedback number, so this form cannot send anything.</source>
        <translation>Umpan balik tidak disiapkan pada versi ini: tidak ada nomor umpan balik, jadi formulir ini tidak dapat mengirim apa pun.</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nama</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Email</translation>
    </message>
    <message>
        <source>Comments</source>
        <translation>Komentar</translation>
    </message>
    <message>
        <source>&amp;Name</source>
        <translation>&amp;Nama</translation>
    </message>
    <message>
        <source>max.10 chars</source>
        <translation>maks. 10 karakter</translation>
    </message>
    <message>
        <source>&amp;Email</source>
        <translation>&amp;Email</translation>
    </message>
    <message>
        <source>max.30 chars</source>
        <translation>maks. 30 karakter</translation>
    </message>
    <message>
        <source>&amp;Comments</source>
        <translation>&amp;Komentar</translation>
    </message>
    <message>
        <source>max.
110 chars</source>
        <translation>maks.
110 karakter</translation>
    </message>
    <message>
        <source>What sending feedback costs</source>
        <translation>Biaya mengirim umpan balik</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Kirim</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Batal</translation>
    </message>
    <message>
        <source>This feature can be used if your operator can send the sms internationally, the charge is international</source>
        <translation>Fitur ini dapat digunakan jika operator Anda dapat mengirim SMS ke luar negeri, tarifnya tarif internasional</translation>
    </message>
    <message>
        <source>Name field is empty</source>
        <translation>Kolom nama masih kosong</translation>
    </message>
    <message>
        <source>Email addres is empty</source>
        <translation>Alamat email masih kosong</translation>
    </message>
    <message>
        <source>Your message is empty</source>
        <translation>Pesan Anda masih kosong</translation>
    </message>
    <message>
        <source>sending SMS</source>
        <translation>mengirim SMS</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>Umpan Balik</translation>
    </message>
    <message>
        <source>The phone is busy with another operation; send again when it ends.</source>
        <translation>Telepon sedang sibuk dengan operasi lain; kirim lagi setelah selesai.</translation>
    </message>
    <message>
        <source>SMS has been sent</source>
        <translation>SMS telah terkirim</translation>
    </message>
    <message>
        <source>Thank you for your message, we will answer your inquiry shortly.</source>
        <translation>Terima kasih atas pesan Anda, kami akan segera menjawab pertanyaan Anda.</translation>
    </message>
</context>
<context>
    <name>CDlgImport</name>
    <message>
        <source>Import</source>
        <translation>Impor</translation>
    </message>
    <message>
        <source>File Marvosa SMS ( *.txt )</source>
        <translation>Berkas Marvosa SMS ( *.txt )</translation>
    </message>
    <message>
        <source>File Simple SMS ( *.txt )</source>
        <translation>Berkas Simple SMS ( *.txt )</translation>
    </message>
    <message>
        <source>File MPhone ( *.csv )</source>
        <translation>Berkas MPhone ( *.csv )</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Berkas</translation>
    </message>
    <message>
        <source>Choose the file</source>
        <translation>Pilih berkas</translation>
    </message>
    <message>
        <source>Import progress</source>
        <translation>Kemajuan impor</translation>
    </message>
    <message>
        <source>File Import Type :</source>
        <translation>Jenis Berkas Impor :</translation>
    </message>
    <message>
        <source>File Open</source>
        <translation>Buka Berkas</translation>
    </message>
    <message>
        <source>Please fill the import filename</source>
        <translation>Silakan isi nama berkas yang diimpor</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Busy: the messages are still being read</source>
        <translation>Sibuk: pesan masih dibaca</translation>
    </message>
    <message>
        <source>Busy: %1 is still running</source>
        <translation>Sibuk: %1 masih berjalan</translation>
    </message>
</context>
<context>
    <name>CDlgInfo</name>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Ask the makers of Marvosa SMS a question</source>
        <translation>Ajukan pertanyaan kepada pembuat Marvosa SMS</translation>
    </message>
</context>
<context>
    <name>CDlgLogin</name>
    <message>
        <source>Login Marvosa SMS</source>
        <translation>Masuk Marvosa SMS</translation>
    </message>
    <message>
        <source>Marvosa SMS</source>
        <translation>Marvosa SMS</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Kata Sandi</translation>
    </message>
    <message>
        <source>Delete last character</source>
        <translation>Hapus karakter terakhir</translation>
    </message>
    <message>
        <source>Login</source>
        <translation>Masuk</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Keluar</translation>
    </message>
    <message>
        <source>The password is stored in an old, weak form that checks only the first half of its characters. Set it again on the Password page of Tools &gt; Settings to store it safely.</source>
        <translation>Kata sandi tersimpan dalam bentuk lama yang lemah, yang hanya memeriksa separuh pertama karakternya. Atur lagi di halaman Kata Sandi pada Alat &gt; Pengaturan agar tersimpan dengan aman.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Peringatan</translation>
    </message>
    <message>
        <source>wrong password , please try again</source>
        <translation>kata sandi salah , silakan coba lagi</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Login (%1)</source>
        <translation>Masuk (%1)</translation>
    </message>
</context>
<context>
    <name>CDlgMyText</name>
    <message>
        <source>Quick Reply</source>
        <translation>Balas Cepat</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Tambah</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Ubah</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Hapus</translation>
    </message>
    <message>
        <source>%1 texts</source>
        <translation>Teks %1</translation>
    </message>
</context>
<context>
    <name>CDlgOptionUmum</name>
    <message>
        <source>General</source>
        <translation>Umum</translation>
    </message>
    <message>
        <source>Retrieve SMS when app active</source>
        <translation>Ambil SMS saat aplikasi aktif</translation>
    </message>
    <message>
        <source>Show Splash Screen</source>
        <translation>Tampilkan Layar Pembuka</translation>
    </message>
    <message>
        <source>Blinking LED when there&apos;s new SMS</source>
        <translation>LED berkedip saat ada SMS baru</translation>
    </message>
    <message>
        <source>Show preview length in </source>
        <translation>Panjang pratinjau dalam </translation>
    </message>
    <message>
        <source>Preview length in characters</source>
        <translation>Panjang pratinjau dalam karakter</translation>
    </message>
    <message>
        <source>characters</source>
        <translation>karakter</translation>
    </message>
</context>
<context>
    <name>CDlgPasswordOpt</name>
    <message>
        <source>Password</source>
        <translation>Kata Sandi</translation>
    </message>
    <message>
        <source>Activate password</source>
        <translation>Aktifkan kata sandi</translation>
    </message>
    <message>
        <source>Mask Password</source>
        <translation>Samarkan Kata Sandi</translation>
    </message>
    <message>
        <source>Change Password</source>
        <translation>Ganti Kata Sandi</translation>
    </message>
    <message>
        <source>Retype Pass</source>
        <translation>Ulangi Sandi</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Perbarui</translation>
    </message>
    <message>
        <source>Dont forget to fill/change the password below</source>
        <translation>Jangan lupa mengisi/mengganti kata sandi di bawah</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Peringatan</translation>
    </message>
    <message>
        <source>password field still empty</source>
        <translation>kolom kata sandi masih kosong</translation>
    </message>
    <message>
        <source>password you&apos;ve been entered do not match</source>
        <translation>kata sandi yang Anda masukkan tidak cocok</translation>
    </message>
    <message>
        <source>password has been saved</source>
        <translation>kata sandi telah disimpan</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>The password lock stays off: no password has been saved. Type the password twice, press Update, then activate the password again.</source>
        <translation>Kunci kata sandi tetap mati: belum ada kata sandi yang disimpan. Ketik kata sandi dua kali, tekan Perbarui, lalu aktifkan kata sandi lagi.</translation>
    </message>
</context>
<context>
    <name>CDlgPilihFont</name>
    <message>
        <source>Font</source>
        <translation>Fon</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Ukuran</translation>
    </message>
    <message>
        <source>Smooth (antialiased) letters</source>
        <translation>Huruf halus (antialias)</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Pratinjau</translation>
    </message>
    <message>
        <source>Font:</source>
        <translation>Fon:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Ukuran:</translation>
    </message>
    <message>
        <source>Mode:</source>
        <translation>Mode:</translation>
    </message>
</context>
<context>
    <name>CDlgQuickReply</name>
    <message>
        <source>Quick Reply</source>
        <translation>Balas Cepat</translation>
    </message>
    <message>
        <source>Quick replies</source>
        <translation>Balasan cepat</translation>
    </message>
</context>
<context>
    <name>CDlgScheduler</name>
    <message>
        <source>Scheduler</source>
        <translation>Penjadwal</translation>
    </message>
    <message>
        <source>Scheduled Synchronization</source>
        <translation>Sinkronisasi Terjadwal</translation>
    </message>
    <message>
        <source>Retrieve sms periodically</source>
        <translation>Ambil SMS secara berkala</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>Jam</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Menit</translation>
    </message>
    <message>
        <source>The period is at least 3 minutes</source>
        <translation>Selang waktunya paling sedikit 3 menit</translation>
    </message>
    <message>
        <source>Daily Synchronization</source>
        <translation>Sinkronisasi Harian</translation>
    </message>
    <message>
        <source>Retrieve sms daily at</source>
        <translation>Ambil SMS setiap hari pukul</translation>
    </message>
    <message>
        <source>AM</source>
        <translation>AM</translation>
    </message>
    <message>
        <source>PM</source>
        <translation>PM</translation>
    </message>
</context>
<context>
    <name>CDlgSearchSms</name>
    <message>
        <source>Search</source>
        <translation>Cari</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Jenis</translation>
    </message>
    <message>
        <source>From/To</source>
        <translation>Dari/Kepada</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Pesan</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Nomor</translation>
    </message>
    <message>
        <source>Look for</source>
        <translation>Cari teks</translation>
    </message>
</context>
<context>
    <name>CDlgSkin</name>
    <message>
        <source>Skin</source>
        <translation>Skin</translation>
    </message>
    <message>
        <source>Choose Dialer Skin</source>
        <translation>Pilih Skin Pemanggil</translation>
    </message>
</context>
<context>
    <name>CDlgSmsLog</name>
    <message>
        <source>SMS Log</source>
        <translation>Log SMS</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Salin</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Pilih Semua</translation>
    </message>
</context>
<context>
    <name>CDlgSmsOpt</name>
    <message>
        <source>Sms</source>
        <translation>SMS</translation>
    </message>
    <message>
        <source>Display confirmation when delete SMS</source>
        <translation>Tampilkan konfirmasi saat menghapus SMS</translation>
    </message>
    <message>
        <source>Signature SMS</source>
        <translation>Tanda Tangan SMS</translation>
    </message>
    <message>
        <source>SMS Prefix</source>
        <translation>Awalan SMS</translation>
    </message>
    <message>
        <source>SMS Prefix text</source>
        <translation>Teks awalan SMS</translation>
    </message>
    <message>
        <source>Save SMS Prefix</source>
        <translation>Simpan Awalan SMS</translation>
    </message>
    <message>
        <source>Quote when replying SMS</source>
        <translation>Kutip saat membalas SMS</translation>
    </message>
    <message>
        <source>Cut the quoted SMS when more</source>
        <translation>Potong SMS yang dikutip bila lebih</translation>
    </message>
    <message>
        <source>Cut the quoted SMS after characters</source>
        <translation>Potong SMS yang dikutip setelah sekian karakter</translation>
    </message>
    <message>
        <source>Add sender name when forwarding SMS</source>
        <translation>Tambahkan nama pengirim saat meneruskan SMS</translation>
    </message>
    <message>
        <source>than</source>
        <translation>dari</translation>
    </message>
    <message>
        <source>character</source>
        <translation>karakter</translation>
    </message>
</context>
<context>
    <name>CDlgSound</name>
    <message>
        <source>File Open</source>
        <translation>Buka Berkas</translation>
    </message>
    <message>
        <source>Sounds (*.wav)</source>
        <translation>Suara (*.wav)</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Suara</translation>
    </message>
    <message>
        <source>Activate Sound</source>
        <translation>Aktifkan Suara</translation>
    </message>
    <message>
        <source>Tap Sound on Icon</source>
        <translation>Suara Ketuk pada Ikon</translation>
    </message>
    <message>
        <source>Receiving Sms Sound</source>
        <translation>Suara Menerima SMS</translation>
    </message>
    <message>
        <source>Sent Sms Sound</source>
        <translation>Suara SMS Terkirim</translation>
    </message>
    <message>
        <source>New Sms Sound</source>
        <translation>Suara SMS Baru</translation>
    </message>
    <message>
        <source>Receiving Sms Sound file</source>
        <translation>Berkas suara menerima SMS</translation>
    </message>
    <message>
        <source>Sent Sms Sound file</source>
        <translation>Berkas suara SMS terkirim</translation>
    </message>
    <message>
        <source>New Sms Sound file</source>
        <translation>Berkas suara SMS baru</translation>
    </message>
    <message>
        <source>Choose the file of %1</source>
        <translation>Pilih berkas untuk %1</translation>
    </message>
    <message>
        <source>Play %1</source>
        <translation>Putar %1</translation>
    </message>
</context>
<context>
    <name>CDlgSyncContact</name>
    <message>
        <source>Sync PhoneBook</source>
        <translation>Sinkronisasi Buku Telepon</translation>
    </message>
    <message>
        <source>Sync Type</source>
        <translation>Jenis Sinkronisasi</translation>
    </message>
    <message>
        <source>PDA &gt;&gt; Mobile Phone</source>
        <translation>PDA &gt;&gt; Ponsel</translation>
    </message>
    <message>
        <source>Mobile Phone &gt;&gt; PDA</source>
        <translation>Ponsel &gt;&gt; PDA</translation>
    </message>
    <message>
        <source>PDA &lt;&lt;-&gt;&gt; Mobile Phone</source>
        <translation>PDA &lt;&lt;-&gt;&gt; Ponsel</translation>
    </message>
    <message>
        <source>Confirm before replacing a number</source>
        <translation>Konfirmasi sebelum mengganti nomor</translation>
    </message>
    <message>
        <source>Confirm before adding a contact</source>
        <translation>Konfirmasi sebelum menambah kontak</translation>
    </message>
    <message>
        <source>International Mode need &apos;+&apos;/plus sign</source>
        <translation>Mode internasional memerlukan tanda &apos;+&apos;/plus</translation>
    </message>
    <message>
        <source>Sync status</source>
        <translation>Status sinkronisasi</translation>
    </message>
    <message>
        <source>Sync</source>
        <translation>Sinkronkan</translation>
    </message>
    <message>
        <source>The address book cannot be read</source>
        <translation>Buku alamat tidak dapat dibaca</translation>
    </message>
    <message>
        <source>Busy: %1 is still running</source>
        <translation>Sibuk: %1 masih berjalan</translation>
    </message>
</context>
<context>
    <name>CDlgThemeColor</name>
    <message>
        <source>Theme</source>
        <translation>Tema</translation>
    </message>
    <message>
        <source>Choose Dialer Skin</source>
        <translation>Pilih Skin Pemanggil</translation>
    </message>
    <message>
        <source>Background Color</source>
        <translation>Warna Latar</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>Marvosa SMS</source>
        <translation>Marvosa SMS</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Berkas</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>Delete All SMS</source>
        <translation>Hapus Semua SMS</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Database</source>
        <translation>Basis Data</translation>
    </message>
    <message>
        <source>&amp;Message</source>
        <translation>&amp;Pesan</translation>
    </message>
    <message>
        <source>Show Folder</source>
        <translation>Tampilkan Folder</translation>
    </message>
    <message>
        <source>&amp;Sync</source>
        <translation>&amp;Sinkronisasi</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Alat</translation>
    </message>
    <message>
        <source>Command bar</source>
        <translation>Bilah perintah</translation>
    </message>
    <message>
        <source>Another program is using the message store, so the messages could not be saved. Quit anyway? The changes since the last save will be lost.</source>
        <translation>Program lain sedang memakai penyimpanan pesan, sehingga pesan tidak dapat disimpan. Tetap keluar? Perubahan sejak penyimpanan terakhir akan hilang.</translation>
    </message>
    <message>
        <source>The messages could not be saved. Quit anyway? The changes since the last save will be lost.</source>
        <translation>Pesan tidak dapat disimpan. Tetap keluar? Perubahan sejak penyimpanan terakhir akan hilang.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Peringatan</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1: 1 unread message</source>
        <translation>%1: 1 pesan belum dibaca</translation>
    </message>
    <message>
        <source>%1: %2 unread messages</source>
        <translation>%1: %2 pesan belum dibaca</translation>
    </message>
</context>
<context>
    <name>CMarvosa_smsApp</name>
    <message>
        <source>The data folder cannot be made: %1</source>
        <translation>Folder data tidak dapat dibuat: %1</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Galat</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Peringatan</translation>
    </message>
    <message>
        <source>waiting for the message store ...</source>
        <translation>menunggu penyimpanan pesan ...</translation>
    </message>
</context>
<context>
    <name>CMarvosa_smsView</name>
    <message>
        <source>Message preview</source>
        <translation>Pratinjau pesan</translation>
    </message>
    <message>
        <source>Inbox</source>
        <translation>Kotak Masuk</translation>
    </message>
    <message>
        <source>Outbox</source>
        <translation>Kotak Keluar</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Terkirim</translation>
    </message>
    <message>
        <source>Drafts</source>
        <translation>Draf</translation>
    </message>
    <message>
        <source>%1 folder; right click to empty it</source>
        <translation>Folder %1; klik kanan untuk mengosongkannya</translation>
    </message>
    <message>
        <source>Delete SMS in %1</source>
        <translation>Hapus SMS di %1</translation>
    </message>
    <message>
        <source>New:</source>
        <translation>Baru:</translation>
    </message>
    <message>
        <source>New messages</source>
        <translation>Pesan baru</translation>
    </message>
    <message>
        <source>Total:</source>
        <translation>Total:</translation>
    </message>
    <message>
        <source>Messages listed</source>
        <translation>Pesan yang ditampilkan</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Tampilkan</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Semua</translation>
    </message>
    <message>
        <source>UnRead</source>
        <translation>Belum Dibaca</translation>
    </message>
    <message>
        <source>Log:</source>
        <translation>Log:</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Log</translation>
    </message>
    <message>
        <source>Show the connection log</source>
        <translation>Tampilkan log koneksi</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Kemajuan</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Berhenti</translation>
    </message>
    <message>
        <source>Stop talking to the phone at the next wait</source>
        <translation>Hentikan komunikasi dengan telepon pada jeda berikutnya</translation>
    </message>
    <message>
        <source>do you want to delete this SMS ?</source>
        <translation>apakah anda ingin menghapus SMS ini ?</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Konfirmasi</translation>
    </message>
    <message>
        <source>This SMS is no longer in the store; nothing was deleted</source>
        <translation>SMS ini sudah tidak ada di penyimpanan; tidak ada yang dihapus</translation>
    </message>
    <message>
        <source>preparing auto receive sms</source>
        <translation>menyiapkan penerimaan SMS otomatis</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Salin</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Pilih Semua</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1 unread</source>
        <translation>%1 belum dibaca</translation>
    </message>
    <message>
        <source>do you want to delete these %1 SMS ?</source>
        <translation>apakah anda ingin menghapus %1 SMS ini ?</translation>
    </message>
    <message>
        <source>These SMS are no longer in the store; nothing was deleted</source>
        <translation>SMS ini sudah tidak ada di penyimpanan; tidak ada yang dihapus</translation>
    </message>
</context>
<context>
    <name>CSettingsSheet</name>
    <message>
        <source>Settings</source>
        <translation>Pengaturan</translation>
    </message>
</context>
<context>
    <name>CSmsListCtrl</name>
    <message>
        <source>Messages</source>
        <translation>Pesan</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Pesan</translation>
    </message>
    <message>
        <source>Message menu</source>
        <translation>Menu pesan</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Alat</translation>
    </message>
</context>
<context>
    <name>CSplashWnd</name>
    <message>
        <source>Marvosa SMS</source>
        <translation>Marvosa SMS</translation>
    </message>
    <message>
        <source>SMS on the big screen</source>
        <translation>SMS di layar lebar</translation>
    </message>
</context>
<context>
    <name>ColourPopup</name>
    <message>
        <source>Background colours</source>
        <translation>Warna latar</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Otomatis</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Putih</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Batal</translation>
    </message>
</context>
<context>
    <name>CommandTable</name>
    <message>
        <source>New</source>
        <translation>Baru</translation>
    </message>
    <message>
        <source>New message</source>
        <translation>Pesan baru</translation>
    </message>
    <message>
        <source>Reply</source>
        <translation>Balas</translation>
    </message>
    <message>
        <source>Reply with Quote</source>
        <translation>Balas dengan Kutipan</translation>
    </message>
    <message>
        <source>Quick Reply</source>
        <translation>Balas Cepat</translation>
    </message>
    <message>
        <source>Quick Reply to the sender</source>
        <translation>Balas Cepat ke pengirim</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Teruskan</translation>
    </message>
    <message>
        <source>Forward with Sender</source>
        <translation>Teruskan dengan Pengirim</translation>
    </message>
    <message>
        <source>Modify</source>
        <translation>Ubah</translation>
    </message>
    <message>
        <source>ReCompose</source>
        <translation>Tulis Ulang</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Kirim</translation>
    </message>
    <message>
        <source>Send this SMS</source>
        <translation>Kirim SMS ini</translation>
    </message>
    <message>
        <source>Resend</source>
        <translation>Kirim Ulang</translation>
    </message>
    <message>
        <source>Send this SMS again</source>
        <translation>Kirim SMS ini lagi</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Hapus</translation>
    </message>
    <message>
        <source>Copy Sender Number</source>
        <translation>Salin Nomor Pengirim</translation>
    </message>
    <message>
        <source>Copy Dest Number</source>
        <translation>Salin Nomor Tujuan</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Telepon</translation>
    </message>
    <message>
        <source>Add to Contact</source>
        <translation>Tambah ke Kontak</translation>
    </message>
    <message>
        <source>Dialer</source>
        <translation>Pemanggil</translation>
    </message>
    <message>
        <source>Receive</source>
        <translation>Terima</translation>
    </message>
    <message>
        <source>Scheduled Receive</source>
        <translation>Terima Terjadwal</translation>
    </message>
    <message>
        <source>Send the Outbox</source>
        <translation>Kirim isi Kotak Keluar</translation>
    </message>
    <message>
        <source>Send + Receive</source>
        <translation>Kirim + Terima</translation>
    </message>
    <message>
        <source>Sync PhoneBook</source>
        <translation>Sinkronisasi Buku Telepon</translation>
    </message>
    <message>
        <source>About mrSMS</source>
        <translation>Tentang mrSMS</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Bantuan</translation>
    </message>
    <message>
        <source>Drafts</source>
        <translation>Draf</translation>
    </message>
    <message>
        <source>Delete all SMS in Drafts</source>
        <translation>Hapus semua SMS di Draf</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Terkirim</translation>
    </message>
    <message>
        <source>Delete all SMS in Sent</source>
        <translation>Hapus semua SMS di Terkirim</translation>
    </message>
    <message>
        <source>Outbox</source>
        <translation>Kotak Keluar</translation>
    </message>
    <message>
        <source>Delete all SMS in Outbox</source>
        <translation>Hapus semua SMS di Kotak Keluar</translation>
    </message>
    <message>
        <source>Inbox</source>
        <translation>Kotak Masuk</translation>
    </message>
    <message>
        <source>Delete all SMS in Inbox</source>
        <translation>Hapus semua SMS di Kotak Masuk</translation>
    </message>
    <message>
        <source>Clear history</source>
        <translation>Hapus riwayat</translation>
    </message>
    <message>
        <source>Import SMS</source>
        <translation>Impor SMS</translation>
    </message>
    <message>
        <source>Export SMS</source>
        <translation>Ekspor SMS</translation>
    </message>
    <message>
        <source>Rebuild Contacts Name</source>
        <translation>Bangun Ulang Nama Kontak</translation>
    </message>
    <message>
        <source>Reset all SMS</source>
        <translation>Atur ulang semua SMS</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Keluar</translation>
    </message>
    <message>
        <source>Sounds</source>
        <translation>Suara</translation>
    </message>
    <message>
        <source>Search SMS</source>
        <translation>Cari SMS</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Pengaturan</translation>
    </message>
    <message>
        <source>Message and template options</source>
        <translation>Opsi pesan dan templat</translation>
    </message>
    <message>
        <source>Switch off (hide to the tray)</source>
        <translation>Matikan (sembunyikan ke baki)</translation>
    </message>
    <message>
        <source>Log:</source>
        <translation>Log:</translation>
    </message>
    <message>
        <source>Show the SMS log</source>
        <translation>Tampilkan log SMS</translation>
    </message>
    <message>
        <source>Today Screen</source>
        <translation>Layar Hari Ini</translation>
    </message>
    <message>
        <source>Minimise the window</source>
        <translation>Kecilkan jendela</translation>
    </message>
    <message>
        <source>Next Folder</source>
        <translation>Folder Berikutnya</translation>
    </message>
    <message>
        <source>Previous Folder</source>
        <translation>Folder Sebelumnya</translation>
    </message>
    <message>
        <source>busy: the messages are not loaded yet</source>
        <translation>sibuk: pesan belum dimuat</translation>
    </message>
    <message>
        <source>busy: %1 is still running</source>
        <translation>sibuk: %1 masih berjalan</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Saring</translation>
    </message>
    <message>
        <source>Filter the messages shown</source>
        <translation>Saring pesan yang ditampilkan</translation>
    </message>
    <message>
        <source>Mark as Read</source>
        <translation>Tandai Sudah Dibaca</translation>
    </message>
    <message>
        <source>Mark as Unread</source>
        <translation>Tandai Belum Dibaca</translation>
    </message>
</context>
<context>
    <name>ComposeRules</name>
    <message>
        <source>%1/too long</source>
        <translation>%1/terlalu panjang</translation>
    </message>
    <message>
        <source>Unicode for “%1” and %2 more</source>
        <translation>Unicode karena “%1” dan %2 lainnya</translation>
    </message>
    <message>
        <source>Unicode for “%1”</source>
        <translation>Unicode karena “%1”</translation>
    </message>
    <message>
        <source>%1/%2 SMS, %3, %4 left</source>
        <translation>%1/%2 SMS, %3, sisa %4</translation>
    </message>
</context>
<context>
    <name>ContactPickerRules</name>
    <message>
        <source>All</source>
        <translation>Semua</translation>
    </message>
    <message>
        <source>Mobile</source>
        <translation>Ponsel</translation>
    </message>
    <message>
        <source>Mob+Car+Rad</source>
        <translation>Ponsel+Mobil+Radio</translation>
    </message>
</context>
<context>
    <name>ConversationListModel</name>
    <message numerus="yes">
        <source>%n unread</source>
        <translation>
            <numerusform>%n belum dibaca</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ConversationReplyBox</name>
    <message>
        <source>Reply</source>
        <translation>Balas</translation>
    </message>
    <message>
        <source>Write a reply</source>
        <translation>Tulis balasan</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Kirim</translation>
    </message>
    <message>
        <source>Send the reply (Enter)</source>
        <translation>Kirim balasan (Enter)</translation>
    </message>
    <message>
        <source>Characters and parts</source>
        <translation>Karakter dan bagian</translation>
    </message>
    <message>
        <source>Send status</source>
        <translation>Status pengiriman</translation>
    </message>
    <message>
        <source>Enter sends, Shift+Enter starts a new line</source>
        <translation>Enter mengirim, Shift+Enter membuat baris baru</translation>
    </message>
    <message>
        <source>Busy: %1 is still running</source>
        <translation>Sibuk: %1 masih berjalan</translation>
    </message>
    <message>
        <source>Busy: the messages are still being read</source>
        <translation>Sibuk: pesan masih dibaca</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Terkirim</translation>
    </message>
    <message>
        <source>Not sent: the text is kept here to send again</source>
        <translation>Tidak terkirim: teks disimpan di sini untuk dikirim lagi</translation>
    </message>
    <message>
        <source>Busy: another operation is running</source>
        <translation>Sibuk: operasi lain sedang berjalan</translation>
    </message>
</context>
<context>
    <name>ConversationThreadModel</name>
    <message>
        <source>Date not known</source>
        <translation>Tanggal tidak diketahui</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Terkirim</translation>
    </message>
    <message>
        <source>Waiting for delivery</source>
        <translation>Menunggu laporan terkirim</translation>
    </message>
    <message>
        <source>Delivered</source>
        <translation>Sampai</translation>
    </message>
    <message>
        <source>Not delivered</source>
        <translation>Tidak sampai</translation>
    </message>
    <message>
        <source>Waiting in the Outbox</source>
        <translation>Di Kotak Keluar</translation>
    </message>
    <message>
        <source>Draft, not sent</source>
        <translation>Draf, belum dikirim</translation>
    </message>
    <message>
        <source>Received</source>
        <translation>Diterima</translation>
    </message>
    <message>
        <source>Written</source>
        <translation>Ditulis</translation>
    </message>
</context>
<context>
    <name>ConversationsPane</name>
    <message>
        <source>Conversations</source>
        <translation>Percakapan</translation>
    </message>
    <message>
        <source>Conversation with</source>
        <translation>Percakapan dengan</translation>
    </message>
    <message>
        <source>Messages of the conversation</source>
        <translation>Pesan dalam percakapan</translation>
    </message>
    <message>
        <source>Copy Text</source>
        <translation>Salin Teks</translation>
    </message>
    <message>
        <source>The messages by the person you wrote with (Ctrl+5)</source>
        <translation>Pesan menurut orang yang berkirim pesan dengan Anda (Ctrl+5)</translation>
    </message>
    <message>
        <source>No conversations yet</source>
        <translation>Belum ada percakapan</translation>
    </message>
    <message>
        <source>Choose a conversation</source>
        <translation>Pilih percakapan</translation>
    </message>
</context>
<context>
    <name>DesktopNotifier</name>
    <message>
        <source>Marvosa SMS</source>
        <translation>Marvosa SMS</translation>
    </message>
    <message>
        <source>Talking to the phone</source>
        <translation>Berkomunikasi dengan telepon</translation>
    </message>
</context>
<context>
    <name>DesktopSession</name>
    <message>
        <source>waiting for %1 to finish with the messages ...</source>
        <translation>menunggu %1 selesai dengan pesan ...</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Galat</translation>
    </message>
</context>
<context>
    <name>DialerPad</name>
    <message>
        <source>Dialer keypad</source>
        <translation>Papan tombol pemanggil</translation>
    </message>
</context>
<context>
    <name>FilterField</name>
    <message>
        <source>Messages the filter leaves</source>
        <translation>Pesan yang lolos saringan</translation>
    </message>
    <message>
        <source>Filter messages</source>
        <translation>Saring pesan</translation>
    </message>
    <message>
        <source>Shows only the messages whose sender, number, name or text holds what you type</source>
        <translation>Hanya menampilkan pesan yang pengirim, nomor, nama, atau teksnya memuat apa yang Anda ketik</translation>
    </message>
    <message>
        <source>filtered: %1 of %2</source>
        <translation>tersaring: %1 dari %2</translation>
    </message>
</context>
<context>
    <name>FrameCommands</name>
    <message>
        <source>Sent History number has been deleted</source>
        <translation>Riwayat nomor terkirim telah dihapus</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Rebuild Contacts Name</source>
        <translation>Bangun Ulang Nama Kontak</translation>
    </message>
    <message>
        <source>The help is not installed (%1)</source>
        <translation>Bantuan tidak terpasang (%1)</translation>
    </message>
</context>
<context>
    <name>MainOperation</name>
    <message>
        <source>busy: %1 is still running</source>
        <translation>sibuk: %1 masih berjalan</translation>
    </message>
    <message>
        <source>%1 failed</source>
        <translation>%1 gagal</translation>
    </message>
</context>
<context>
    <name>MappedFunctions</name>
    <message>
        <source>None</source>
        <translation>Tidak ada</translation>
    </message>
    <message>
        <source>Sync Receive</source>
        <translation>Sinkron Terima</translation>
    </message>
    <message>
        <source>Sync Send</source>
        <translation>Sinkron Kirim</translation>
    </message>
    <message>
        <source>Sync Send+Receive</source>
        <translation>Sinkron Kirim+Terima</translation>
    </message>
    <message>
        <source>Compose New Sms</source>
        <translation>Tulis SMS Baru</translation>
    </message>
    <message>
        <source>Reply Sms</source>
        <translation>Balas SMS</translation>
    </message>
    <message>
        <source>Forward Sms</source>
        <translation>Teruskan SMS</translation>
    </message>
    <message>
        <source>Dialer</source>
        <translation>Pemanggil</translation>
    </message>
    <message>
        <source>Switch Folder</source>
        <translation>Ganti Folder</translation>
    </message>
    <message>
        <source>Quick Reply</source>
        <translation>Balas Cepat</translation>
    </message>
    <message>
        <source>Today Screen</source>
        <translation>Layar Hari Ini</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Keluar</translation>
    </message>
</context>
<context>
    <name>MessageBubbleDelegate</name>
    <message>
        <source>Message text</source>
        <translation>Teks pesan</translation>
    </message>
</context>
<context>
    <name>NewMessageNotice</name>
    <message>
        <source>1 new message</source>
        <translation>1 pesan baru</translation>
    </message>
    <message>
        <source>%1 new messages</source>
        <translation>%1 pesan baru</translation>
    </message>
    <message>
        <source>%1 from %2 and others</source>
        <translation>%1 dari %2 dan lainnya</translation>
    </message>
    <message>
        <source>%1 from %2</source>
        <translation>%1 dari %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Tampilkan</translation>
    </message>
    <message>
        <source>Reply</source>
        <translation>Balas</translation>
    </message>
    <message>
        <source>Mark as read</source>
        <translation>Tandai sudah dibaca</translation>
    </message>
    <message>
        <source>Reply here</source>
        <translation>Balas di sini</translation>
    </message>
    <message>
        <source>Reply to %1</source>
        <translation>Balas ke %1</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Kirim</translation>
    </message>
    <message>
        <source>SMS sent</source>
        <translation>SMS terkirim</translation>
    </message>
    <message>
        <source>Sent to %1</source>
        <translation>Terkirim ke %1</translation>
    </message>
    <message>
        <source>SMS not sent</source>
        <translation>SMS tidak terkirim</translation>
    </message>
    <message>
        <source>SMS to %1 not sent</source>
        <translation>SMS ke %1 tidak terkirim</translation>
    </message>
</context>
<context>
    <name>NoPhoneHint</name>
    <message>
        <source>No phone at %1: choose one in Tools &gt; Settings</source>
        <translation>Tidak ada telepon di %1: pilih satu di Alat &gt; Pengaturan</translation>
    </message>
    <message>
        <source>There is no phone at %1, the port mrSMS is set to use.

Yes: choose the phone&apos;s port on the connection page now.
No: try the virtual phone (demo:) instead, with sample messages.
Cancel: leave it as it is.

This is asked only once; the port can be changed at any time in Tools &gt; Settings.</source>
        <translation>Tidak ada telepon di %1, port yang diatur untuk dipakai mrSMS.

Ya: pilih port telepon di halaman koneksi sekarang.
Tidak: coba telepon virtual (demo:) saja, dengan pesan contoh.
Batal: biarkan seperti apa adanya.

Pertanyaan ini hanya diajukan sekali; port dapat diganti kapan saja di Alat &gt; Pengaturan.</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Konfirmasi</translation>
    </message>
    <message>
        <source>The virtual phone (demo:) is the port now; choose your phone in Tools &gt; Settings</source>
        <translation>Telepon virtual (demo:) sekarang menjadi port; pilih telepon Anda di Alat &gt; Pengaturan</translation>
    </message>
</context>
<context>
    <name>NotificationActions</name>
    <message>
        <source>The reply was empty; nothing was sent.</source>
        <translation>Balasan kosong; tidak ada yang dikirim.</translation>
    </message>
    <message>
        <source>The reply waits in the Outbox.</source>
        <translation>Balasan menunggu di Kotak Keluar.</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Kirim</translation>
    </message>
</context>
<context>
    <name>OutboxSender</name>
    <message>
        <source>sending SMS from the Outbox</source>
        <translation>mengirim SMS dari Kotak Keluar</translation>
    </message>
    <message>
        <source>Sending sms no:%1</source>
        <translation>Mengirim SMS ke-%1</translation>
    </message>
    <message>
        <source>sending SMS from the Outbox cancelled; %1 of %2 SMS sent</source>
        <translation>pengiriman SMS dari Kotak Keluar dibatalkan; %1 dari %2 SMS terkirim</translation>
    </message>
    <message>
        <source>there&apos;s no SMS in outbox</source>
        <translation>tidak ada SMS di Kotak Keluar</translation>
    </message>
    <message>
        <source>SMS from the Outbox has been sent</source>
        <translation>SMS dari Kotak Keluar telah terkirim</translation>
    </message>
    <message>
        <source>%1 of %2 SMS from the Outbox could not be sent; they stay in the Outbox</source>
        <translation>%1 dari %2 SMS dari Kotak Keluar tidak dapat dikirim; SMS tersebut tetap di Kotak Keluar</translation>
    </message>
</context>
<context>
    <name>PhoneOperations</name>
    <message>
        <source>Timeout, there&apos;s no response from mobilephone</source>
        <translation>Waktu habis, tidak ada tanggapan dari ponsel</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Galat</translation>
    </message>
    <message>
        <source>connected to mobilephone, Type:%1 <byte value="xd"/>
Model:%2</source>
        <translation>terhubung dengan ponsel, Jenis:%1 <byte value="xd"/>
Model:%2</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>Berhasil</translation>
    </message>
    <message>
        <source>Error : %1</source>
        <translation>Galat : %1</translation>
    </message>
    <message>
        <source>The phone did not tell its service centre number.</source>
        <translation>Telepon tidak memberitahukan nomor pusat layanannya.</translation>
    </message>
    <message>
        <source>SMSC : %1</source>
        <translation>SMSC : %1</translation>
    </message>
    <message>
        <source>service centre number you&apos;ve been entered is not valid</source>
        <translation>nomor pusat layanan yang anda masukkan tidak sah</translation>
    </message>
    <message>
        <source>Warning !, this command will write the SMSC number to your mobile phone permanently. Do you want to continue ?</source>
        <translation>Peringatan !, perintah ini akan menulis nomor SMSC ke ponsel anda secara permanen. Lanjutkan ?</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Peringatan</translation>
    </message>
    <message>
        <source>New SMSC : %1</source>
        <translation>SMSC baru : %1</translation>
    </message>
    <message>
        <source>Cannot dial: %1</source>
        <translation>Tidak dapat memanggil: %1</translation>
    </message>
    <message>
        <source>sorry your mobilephone do not support this feature</source>
        <translation>maaf, ponsel anda tidak mendukung fitur ini</translation>
    </message>
</context>
<context>
    <name>PortChoices</name>
    <message>
        <source>Bluetooth</source>
        <translation>Bluetooth</translation>
    </message>
    <message>
        <source>virtual phone</source>
        <translation>telepon virtual</translation>
    </message>
    <message>
        <source> (not present)</source>
        <translation> (tidak ada)</translation>
    </message>
</context>
<context>
    <name>QGnomeTheme</name>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Simpan</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Batal</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Tutup</translation>
    </message>
    <message>
        <source>Close without Saving</source>
        <translation>Tutup tanpa Menyimpan</translation>
    </message>
</context>
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Urungkan</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>U&amp;langi</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Potong</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Salin</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>T&amp;empel</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Hapus</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Pilih Semua</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Simpan</translation>
    </message>
    <message>
        <source>Save All</source>
        <translation>Simpan Semua</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Buka</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ya</translation>
    </message>
    <message>
        <source>Yes to &amp;All</source>
        <translation>Ya untuk &amp;Semua</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Tidak</translation>
    </message>
    <message>
        <source>N&amp;o to All</source>
        <translation>T&amp;idak untuk Semua</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Batalkan</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Coba Lagi</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Abaikan</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Tutup</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Batal</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Buang</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Bantuan</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Terapkan</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Atur Ulang</translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation>Kembalikan Bawaan</translation>
    </message>
</context>
<context>
    <name>QWidgetTextControl</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Urungkan</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>U&amp;langi</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Potong</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Salin</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>T&amp;empel</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Hapus</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Pilih Semua</translation>
    </message>
</context>
<context>
    <name>Retrieval</name>
    <message>
        <source>checking connection</source>
        <translation>memeriksa koneksi</translation>
    </message>
    <message>
        <source>checking mobilephone type</source>
        <translation>memeriksa jenis ponsel</translation>
    </message>
    <message>
        <source>setting SMS mode</source>
        <translation>mengatur mode SMS</translation>
    </message>
    <message>
        <source>setting SMS storage mode</source>
        <translation>mengatur mode penyimpanan SMS</translation>
    </message>
    <message>
        <source>receiving SMS from mobilephone</source>
        <translation>menerima SMS dari ponsel</translation>
    </message>
    <message>
        <source>there&apos;s ## new SMS</source>
        <translation>ada ## SMS baru</translation>
    </message>
</context>
<context>
    <name>SendOnWorker</name>
    <message>
        <source>Send</source>
        <translation>Kirim</translation>
    </message>
</context>
<context>
    <name>SendRoutine</name>
    <message>
        <source>sending SMS</source>
        <translation>mengirim SMS</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Konfirmasi</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Galat</translation>
    </message>
    <message>
        <source>Please fill the &apos;TO&apos; field !</source>
        <translation>Silakan isi kolom &apos;KEPADA&apos; !</translation>
    </message>
    <message>
        <source>This sms doesn&apos;t have a message, are you sure you wan to send this sms  ?</source>
        <translation>SMS ini tidak berisi pesan, anda yakin ingin mengirim SMS ini  ?</translation>
    </message>
    <message>
        <source>SMS has been sent</source>
        <translation>SMS telah terkirim</translation>
    </message>
    <message>
        <source>sending SMS cancelled</source>
        <translation>pengiriman SMS dibatalkan</translation>
    </message>
</context>
<context>
    <name>SkinFiles</name>
    <message>
        <source>%1 is not a GIF picture (%2)</source>
        <translation>%1 bukan gambar GIF (%2)</translation>
    </message>
    <message>
        <source>%1 is %2 x %3 pixels; a skin may have at most %4 each way</source>
        <translation>%1 berukuran %2 x %3 piksel; skin paling besar %4 piksel ke tiap arah</translation>
    </message>
    <message>
        <source>%1 cannot be decoded (%2)</source>
        <translation>%1 tidak dapat diurai (%2)</translation>
    </message>
</context>
<context>
    <name>SmsExporter</name>
    <message>
        <source>Could not create the file!</source>
        <translation>Berkas tidak dapat dibuat!</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Galat</translation>
    </message>
    <message>
        <source>error,%1</source>
        <translation>galat,%1</translation>
    </message>
    <message>
        <source>Exporting SMS finished. ## messages has been processed.</source>
        <translation>Ekspor SMS selesai. ## pesan telah diproses.</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
</context>
<context>
    <name>SmsImporter</name>
    <message>
        <source>importing SMS finished. ## messages has been imported.</source>
        <translation>impor SMS selesai. ## pesan telah diimpor.</translation>
    </message>
    <message>
        <source>importing SMS cancelled after line %1/%2; what was read is kept.</source>
        <translation>impor SMS dibatalkan setelah baris %1/%2; yang sudah terbaca disimpan.</translation>
    </message>
    <message>
        <source>importing SMS line ##</source>
        <translation>mengimpor SMS baris ##</translation>
    </message>
    <message>
        <source>Please fill the import filename</source>
        <translation>Silakan isi nama berkas yang diimpor</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Nothing was imported: %1</source>
        <translation>Tidak ada yang diimpor: %1</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Galat</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Peringatan</translation>
    </message>
    <message>
        <source> (%1 added, %2 already stored, %3 unreadable)</source>
        <translation> (%1 ditambahkan, %2 sudah tersimpan, %3 tidak terbaca)</translation>
    </message>
</context>
<context>
    <name>SmsListModel</name>
    <message>
        <source>Dt</source>
        <translation>Tgl</translation>
    </message>
    <message>
        <source>Hr</source>
        <translation>Jam</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Pesan</translation>
    </message>
</context>
<context>
    <name>SmsListRules</name>
    <message>
        <source>From</source>
        <translation>Dari</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Kepada</translation>
    </message>
</context>
<context>
    <name>StoreMenuCommands</name>
    <message>
        <source>All SMS in Sent will be erased, do you want to continue ?</source>
        <translation>Semua SMS di Terkirim akan dihapus, lanjutkan ?</translation>
    </message>
    <message>
        <source>Inbox</source>
        <translation>Kotak Masuk</translation>
    </message>
    <message>
        <source>Outbox</source>
        <translation>Kotak Keluar</translation>
    </message>
    <message>
        <source>Drafts</source>
        <translation>Draf</translation>
    </message>
    <message>
        <source>All SMS in %1 folder will be erased, do you want to continue ?</source>
        <translation>Semua SMS di folder %1 akan dihapus, lanjutkan ?</translation>
    </message>
    <message>
        <source>Confirmation</source>
        <translation>Konfirmasi</translation>
    </message>
    <message>
        <source>This command will erase ALL YOUR SMS, are you sure you want to do this ?</source>
        <translation>Perintah ini akan menghapus SEMUA SMS ANDA, anda yakin ingin melakukannya ?</translation>
    </message>
    <message>
        <source>Do you really want to delete all sms ?</source>
        <translation>Anda benar-benar ingin menghapus semua SMS ?</translation>
    </message>
</context>
<context>
    <name>TemplateSheets</name>
    <message>
        <source>Options</source>
        <translation>Opsi</translation>
    </message>
</context>
<context>
    <name>ViewCommands</name>
    <message>
        <source>stopping at the next wait ...</source>
        <translation>berhenti pada jeda berikutnya ...</translation>
    </message>
    <message>
        <source>Receive</source>
        <translation>Terima</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Kirim</translation>
    </message>
    <message>
        <source>Send + Receive</source>
        <translation>Kirim + Terima</translation>
    </message>
    <message>
        <source>This SMS is no longer in the store; nothing was sent</source>
        <translation>SMS ini sudah tidak ada di penyimpanan; tidak ada yang dikirim</translation>
    </message>
    <message>
        <source>No quick reply was chosen; nothing was sent</source>
        <translation>Tidak ada balasan cepat yang dipilih; tidak ada yang dikirim</translation>
    </message>
    <message>
        <source>Quick Reply</source>
        <translation>Balas Cepat</translation>
    </message>
</context>
</TS>
